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

#include "core/history.h"

namespace quindle {

enum class Direction { Download, Upload };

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
    QString share;  // of all the connections' bytes
};

std::vector<ConnectionRow> ConnectionRowsOf(const HistoryDirection& direction,
                                            const QLocale& locale);

// The unit the chart's rate axis is in, chosen by the highest value: kbit/s below
// 1000, Mbit/s from there on.
struct RateUnit {
    double kbpsPerUnit = 1;
    QString name;
};
RateUnit RateUnitFor(uint32_t highestKbps);

// What a sighted user sees in the chart, for a screen reader: "The download's rate
// through the run: 2.1 to 94 Mbits/sec, mostly near 90 Mbits/sec; 142 latency probes,
// median 51 ms, 2 lost."
QString ChartDescription(const HistoryDirection& direction, Direction which, const QLocale& locale);

// Milliseconds as people read them: a decimal below 100, whole ones above.
QString MsText(double ms, const QLocale& locale);

}  // namespace quindle
