// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The date and time at the head of a log entry, in locales whose long time formats
// place the zone at the end, at the start, in brackets, or beside a day period.

#include "adapters/qt_core/log_clock_text.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

namespace quindle {
namespace {

TEST(LogClockTextTest, ShortDateAndTheClockTimeWithoutAZone) {
    struct Case {
        const char* locale;
        const char* morningDate;
        const char* morning;  // 04:05:06
        const char* evening;  // 21:16:56
    };
    const Case cases[] = {
        {"en_US", "12/24/26", "4:05:06 AM", "9:16:56 PM"},
        {"de_DE", "24.12.26", "04:05:06", "21:16:56"},
        {"en_GB", "24/12/2026", "04:05:06", "21:16:56"},
        {"C", "24 Dec 2026", "04:05:06", "21:16:56"},
        {"zh_CN", "2026/12/24", "04:05:06", "21:16:56"},
        {"ja_JP", "2026/12/24", "4時05分06秒", "21時16分56秒"},
        {"ko_KR", "26. 12. 24.", "오전 4시 5분 6초", "오후 9시 16분 56초"},
        {"fa_IR", "۲۰۲۶/۱۲/۲۴", "۴:۰۵:۰۶", "۲۱:۱۶:۵۶"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        const LogClockText morning =
            LogClockTextOf(locale, QDateTime(QDate(2026, 12, 24), QTime(4, 5, 6)));
        EXPECT_EQ(morning.date.toStdString(), c.morningDate);
        EXPECT_EQ(morning.time.toStdString(), c.morning);
        const LogClockText evening =
            LogClockTextOf(locale, QDateTime(QDate(2026, 12, 24), QTime(21, 16, 56)));
        EXPECT_EQ(evening.time.toStdString(), c.evening);
    }
}

}  // namespace
}  // namespace quindle
