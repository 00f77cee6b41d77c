// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace quindle {

class StopSignals;

// A stop signal closes the window as its close box would: a box or dialog that
// stands open is closed first (its OK or Cancel), then the window, which stops a
// run without the cancel box, lets the test clean up on the server and saves the
// position. The listener lives as long as the window.
void CloseOnStopSignals(StopSignals& stopSignals, QWidget& window);

}  // namespace quindle
