// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_core/log_clock_text.h"

#include <QDateTime>
#include <QLocale>

namespace quindle {
namespace {

// The format without its zone field (an unquoted run of 't') and without the blanks or
// brackets that only served it: "h:mm:ss AP t" -> "h:mm:ss AP", "H:mm:ss (t)" ->
// "H:mm:ss", "t HH:mm:ss" -> "HH:mm:ss". Quoted text and every other blank are kept.
QString WithoutZone(const QString& format) {
    QString kept;
    bool quoted = false;
    bool afterZone = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('t')) {
            while (!kept.isEmpty() && (kept.back().isSpace() || kept.back() == QLatin1Char('('))) {
                kept.chop(1);
            }
            afterZone = true;
            continue;
        } else if (afterZone && (c == QLatin1Char(')') || (kept.isEmpty() && c.isSpace()))) {
            continue;
        }
        afterZone = false;
        kept += c;
    }
    return kept.trimmed();
}

}  // namespace

LogClockText LogClockTextOf(const QLocale& locale, const QDateTime& at) {
    return {locale.toString(at.date(), QLocale::ShortFormat),
            locale.toString(at.time(), WithoutZone(locale.timeFormat(QLocale::LongFormat)))};
}

}  // namespace quindle
