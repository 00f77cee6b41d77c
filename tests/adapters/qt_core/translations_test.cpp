// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The translations as the program loads them, under the locale of the run (C.UTF-8, then
// de_DE.UTF-8): first without an application object, as the run without a window and
// the command line look their texts up, then installed in one, as the window does.

#include "adapters/qt_core/translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <memory>

#include "adapters/qt_core/translated_text.h"

namespace quindle {
namespace {

TEST(TranslationsTest, TheUsersLanguageWithAndWithoutAnApplicationObject) {
    const bool german = QLocale::system().language() == QLocale::German;
    LoadTranslations(QStringLiteral(QUINDLE_TRANSLATIONS_DIR));

    // A value is put in after the lookup: one that reads like a text stays as it is.
    const UserText unknown{"unknown option \"%1\"", {"Testing Complete."}};
    EXPECT_EQ(Translated(unknown).toStdString(),
              german ? "Unbekannte Option „Testing Complete.“" : unknown.English());
    EXPECT_EQ(Translated(std::string("Testing Complete.")).toStdString(),
              german ? "Test abgeschlossen." : "Testing Complete.");
    // A text no translation has comes out as it went in.
    EXPECT_EQ(Translated(std::string("Not a marked text")).toStdString(), "Not a marked text");

    int argc = 1;
    char name[] = "translations_test";
    char* argv[] = {name, nullptr};
    const auto application = std::make_unique<QCoreApplication>(argc, argv);
    LoadTranslations(QStringLiteral(QUINDLE_TRANSLATIONS_DIR));
    EXPECT_EQ(QCoreApplication::translate("quindle::TfrmMain", "Start Test").toStdString(),
              german ? "Starten" : "Start Test");
    // Qt's own, for its standard buttons.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(),
              german ? "Abbrechen" : "Cancel");
    EXPECT_EQ(Translated(std::string("Testing Complete.")).toStdString(),
              german ? "Test abgeschlossen." : "Testing Complete.");
}

}  // namespace
}  // namespace quindle
