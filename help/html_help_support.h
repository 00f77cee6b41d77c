// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "help/help_system.h"
#include "help/html_help_viewer.h"

namespace quindle::help {

// Module start-up: loads the help engine beside the program and registers its
// viewer. Runs before any window exists. Without the engine, no viewer is registered.
void HtmlHelpStartup();
// Module shut-down: unregisters the viewer and unloads the engine. Runs after the
// last window is gone.
void HtmlHelpShutdown();

bool HtmlHelpAvailable();
// Closes every help window of the engine, if the engine is available.
void HtmlHelpCloseAll();

// The engine module's file name; it lives in the program directory.
inline constexpr const char* kHtmlHelpEngineFile = "hhctrl.so";

// Start-up with the engine module at this path and this help system (tests use
// their own of both).
void HtmlHelpStartupFrom(const std::string& enginePath, HelpSystem& system);
// Start-up with an entry point already in hand and no module to load.
void HtmlHelpStartupWith(HtmlHelpFunction entry, HelpSystem& system);

}  // namespace quindle::help
