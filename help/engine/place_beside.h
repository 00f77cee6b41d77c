// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace quindle::help::engine {

// Puts a window that is not shown yet beside its owner, on the side of the screen with
// more room, so that the owner stays in sight: at its own width where that fits,
// narrower where needed, but never narrower than `narrowest`. A dialog owner is moved
// aside when that makes room (its boxes and buttons stay in sight). Where even that
// does not fit, the window goes to that side's screen edge and covers the owner as
// little as it can. Its top is the owner's, within the screen.
void PlaceBeside(QWidget& window, QWidget& owner, int narrowest);

}  // namespace quindle::help::engine
