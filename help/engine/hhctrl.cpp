// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The help engine module that the program loads at start-up.

#include <cstdint>
#include <type_traits>

#include "help/engine/html_help_commands.h"
#include "help/engine/html_help_engine.h"

extern "C" __attribute__((visibility("default"))) uintptr_t HtmlHelpA(uintptr_t owner,
                                                                      const char* file,
                                                                      unsigned command,
                                                                      uintptr_t data) {
    return quindle::help::engine::HtmlHelp(owner, file, command, data);
}

static_assert(std::is_same_v<decltype(&HtmlHelpA), quindle::help::HtmlHelpFunction>,
              "the program calls the entry point through HtmlHelpFunction");
