// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

class QLabel;

namespace quindle {

// Shows a speed bar's full scale in its label: the exact kbps when they fit the label's
// width in its font, otherwise the longest shorter form that fits ("10 G"), or the
// shortest of them when none does. A shortened scale keeps the exact figure as the
// label's accessible name and tooltip.
void ShowFullScale(QLabel& label, int32_t maxKbps);

}  // namespace quindle
