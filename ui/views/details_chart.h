// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The chart of one direction's transfer: its rate against the time on the left axis,
// the latency probes during it as points on the right one, and the lost probes at
// that axis's top with a marker of their own.

#include "core/history.h"

class QChart;
class QFont;
class QLocale;
class QPalette;

namespace quindle {

// Fills the chart anew; without samples it says so in its title. The rate is drawn as
// its moving average over a second, and with rawSamples each sample beside it.
void ShowTransferChart(QChart& chart, const HistoryDirection& direction, const QLocale& locale,
                       bool rawSamples);

// The chart in the window's colours and font (FollowPalette), its lost probes in red.
void StyleTransferChart(QChart& chart, const QPalette& palette, const QFont& font);

}  // namespace quindle
