// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "core/settings_file.h"
#include "tests/support/fakes.h"
#include "ui/options/tfrm_options.h"

namespace quindle::test {

// A dialog over a settings file in a fresh temporary directory, with TestSettings
// cleared before each test.
class OptionsDialogTest : public ::testing::Test {
  protected:
    OptionsDialogTest();

    std::string SettingsPath() const;
    QLineEdit* Box(const char* name) const;
    int Beeps() const;

    QTemporaryDir folder;
    PrefixProtector protector;
    RecordingNotifier notifier;
    SettingsFile settings;
    std::unique_ptr<TfrmOptions> dialog;
};

}  // namespace quindle::test
