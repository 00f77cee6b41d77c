// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QChart;
class QFont;
class QPalette;
class QValueAxis;

namespace quindle {

// The chart in the colours and the font of the window around it: the dark theme where
// its palette is dark, the background, text and grid from the palette.
void FollowPalette(QChart& chart, const QPalette& palette, const QFont& font);

// Empties the chart for new figures: its series, its axes and its title.
void ClearChart(QChart& chart);

// Labels with as many decimals as the step between ticks needs, so that values below 1
// (a latency under a millisecond) do not all read "0". Call once the range is final.
void LabelToItsStep(QValueAxis& axis);

}  // namespace quindle
