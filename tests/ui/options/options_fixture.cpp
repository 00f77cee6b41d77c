// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/options/options_fixture.h"

#include <QApplication>
#include <algorithm>

#include "ui/options/window_settings.h"

namespace quindle::test {

OptionsDialogTest::OptionsDialogTest()
    : settings(folder.filePath(QStringLiteral("quindle.ini")).toStdString(), protector) {
    TestSettings = TestSettingsRecord{};
    dialog = std::make_unique<TfrmOptions>(settings, notifier, nullptr);
}

std::string OptionsDialogTest::SettingsPath() const {
    return settings.Path();
}

QLineEdit* OptionsDialogTest::Box(const char* name) const {
    auto* box = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
}

int OptionsDialogTest::Beeps() const {
    return static_cast<int>(
        std::count(notifier.events.begin(), notifier.events.end(), std::string("beep:default")));
}

}  // namespace quindle::test
