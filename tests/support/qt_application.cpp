// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "adapters/qt_core/translations.h"

namespace {

// One QApplication for the whole test program, made before the first test and
// gone after the last. Widget tests add this file to their sources.
class QtApplicationEnvironment final : public testing::Environment {
  public:
    // In the language of the test's locale, as the program starts (English under C.UTF-8).
    void SetUp() override {
        app_ = std::make_unique<QApplication>(argc_, argv_);
        quindle::LoadTranslations(QStringLiteral(QUINDLE_TRANSLATIONS_DIR));
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[14] = "quindle_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const testing::Environment* const kQtApplication =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
