// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string>
#include <vector>

#include "core/history.h"

class QChart;

namespace quindle {

// Which runs a chart shows: those in the range, of one target or (empty) every one.
struct ChartedRuns {
    const std::vector<HistoryRun>& runs;
    std::string target;
};

// Whether a direction's figure belongs in the charts and the medians: a transfer
// that moved data and did not fail (a stopped one's rate is still its rate).
bool Charted(const HistoryDirection& direction);

// The rate of every run over time: one line per direction and target, in kbit/s or
// Mbit/s by the size of the figures. Each series' name says its direction and target.
void FillRateChart(QChart& chart, const ChartedRuns& charted);

// The latency at rest and under load of every run over time, in ms.
void FillLatencyChart(QChart& chart, const ChartedRuns& charted);

// The run whose start is nearest a chart's x value (ms since the epoch); runs must
// not be empty.
const HistoryRun& RunNearest(const std::vector<HistoryRun>& runs, qreal msSinceEpoch);

// One run's figures in a line or two, for a point's tooltip and the table's notes.
QString RunSummary(const HistoryRun& run);

}  // namespace quindle
