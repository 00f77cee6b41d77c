// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace quindle {

// Appends text to the file at path (created when absent, mode 0644 less the umask) in
// one write, so that the texts of two programs appending at once never interleave; a
// write cut short (a full disk) is taken back off the end, so the file holds the text
// whole or not at all, and a file it made for the text is removed again. False when it
// could not be written whole.
bool AppendWhole(const std::string& path, std::string_view text);

}  // namespace quindle
