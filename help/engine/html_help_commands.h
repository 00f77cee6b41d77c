// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace quindle::help {

// The engine module's entry point ("HtmlHelpA"): owner window, file (or none),
// command, data. The program and the module both build on these, so they agree.
using HtmlHelpFunction = uintptr_t (*)(uintptr_t owner, const char* file, unsigned command,
                                       uintptr_t data);

// The commands the engine takes.
enum HtmlHelpCommand : unsigned {
    kDisplayTopic = 0,
    kDisplayToc = 1,
    kDisplayIndex = 2,
    kHelpContext = 15,
    kCloseAll = 18,
};

}  // namespace quindle::help
