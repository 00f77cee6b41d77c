// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the Details view writes of one direction of a run: its figures, each
// connection's share, and the sentence that says what its chart shows. The numbers in
// the user's locale; a figure the record does not hold reads "not measured", never 0.

#include <QLocale>
#include <QString>
#include <vector>

#include "core/direction.h"
#include "core/history.h"
#include "ui/views/rate_units.h"

namespace quindle {

struct FigureRow {
    QString figure;
    QString value;
};

// The record's figures of one direction, in the order the table shows them.
std::vector<FigureRow> FigureRowsOf(const HistoryDirection& direction, Direction which,
                                    const QLocale& locale);

struct ConnectionRow {
    QString number;  // from 1
    QString bytes;
    QString time;
    QString rate;
    QString share;      // of all the connections' bytes
    QString protocol;   // "h2", "ftps", …; "not measured" where the record does not say
    QString localPort;  // ours, as the server's log shows it; likewise
};

std::vector<ConnectionRow> ConnectionRowsOf(const HistoryDirection& direction,
                                            const QLocale& locale);

// What a sighted user sees in the chart, for a screen reader: "The download's rate
// through the run: 2.1 to 94 Mbits/sec, mostly near 90 Mbits/sec; 142 latency probes,
// median 51 ms, 2 lost."
QString ChartDescription(const HistoryDirection& direction, Direction which, const QLocale& locale);

}  // namespace quindle
