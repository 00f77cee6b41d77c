// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QChart;
class QPalette;

namespace quindle {

// A chart in the colours of the window around it: the dark theme on a dark palette,
// the light one otherwise, on the window's own background and text colours.
void StyleChart(QChart& chart, const QPalette& palette);

}  // namespace quindle
