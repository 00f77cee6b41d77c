// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QWidget;

namespace quindle {

// The desktop's font against the standard one (9 points): 1 at the standard size or
// below, more when the user has chosen a larger font. The windows' figures are those of
// the standard font; they grow by this much with a larger one.
qreal DesktopFontZoom();

// A figure of the layout at that zoom.
int Zoomed(int figure, qreal zoom);

// Moves and sizes every control inside the window by the zoom.
void ZoomChildren(QWidget& window, qreal zoom);

}  // namespace quindle
