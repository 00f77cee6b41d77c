// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A loadable module that lacks the help engine's entry point.
extern "C" int QuindleNotTheHelpEngine() {
    return 0;
}
