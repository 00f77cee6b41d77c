// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace quindle::help::engine {

// The help engine's one entry point. file is "<help file>" or "<help file> ::/<topic>";
// the command (html_help_commands.h) kDisplayTopic shows that topic, kDisplayToc the
// contents, kDisplayIndex the index at the keyword in data (a const char*), kHelpContext
// the topic mapped to the context number in data, kCloseAll closes every help window. Returns the
// help window (a QWidget*) or 0: without a QApplication on this thread, for an unreadable file, and
// for commands it does not know.
uintptr_t HtmlHelp(uintptr_t owner, const char* file, unsigned command, uintptr_t data);

}  // namespace quindle::help::engine
