// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_core/qt_user_locale.h"

#include <QDateTime>
#include <QLocale>

#include "adapters/qt_core/log_clock_text.h"

namespace quindle {

std::string QtUserLocale::DecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

UserLocale::Clock QtUserLocale::LogClockNow() {
    const LogClockText now = LogClockTextOf(QLocale::system(), QDateTime::currentDateTime());
    return {now.date.toStdString(), now.time.toStdString()};
}

}  // namespace quindle
