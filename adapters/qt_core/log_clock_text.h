// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QDateTime;
class QLocale;

namespace quindle {

// The date and the time that head an entry of the results log.
struct LogClockText {
    QString date;  // the locale's short date
    QString time;  // the locale's long time without the zone name
};

// The long time format names the zone ("9:16:56 PM UTC"); the log's entries read as
// a clock does: hours, minutes, seconds and, where the locale has one, the day period.
LogClockText LogClockTextOf(const QLocale& locale, const QDateTime& at);

}  // namespace quindle
