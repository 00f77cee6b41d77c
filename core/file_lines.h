// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quindle {

// Hands the bytes [from, end) of an open file to onBlock, a block at a time (the file
// cut shorter meanwhile ends them early). False, with errno set, when reading failed.
bool ForEachBlock(int fd, uint64_t from, uint64_t end,
                  const std::function<void(std::string_view)>& onBlock);

// Hands each whole line of the bytes [from, end) to onLine, with where it starts in the
// file and without its line feed; from inside a line, that line's rest is passed over.
// A line longer than longest is handed as nothing, never held whole. What follows the
// last line feed (a line still being written) is not handed. False, with errno set,
// when reading failed.
using OnLine = std::function<void(uint64_t start, std::optional<std::string_view>)>;
bool ForEachLine(int fd, uint64_t from, uint64_t end, uint64_t longest, const OnLine& onLine);

// The whole line that starts at offset, without its line feed; nothing when there is
// none (reading failed, no line feed follows, or it is longer than longest).
std::optional<std::string> LineAt(int fd, uint64_t offset, uint64_t longest);

// Where the last whole line ending before the byte `before` starts, in a file of end
// bytes; nothing when there is none within longest bytes of it.
std::optional<uint64_t> LastLineStart(int fd, uint64_t end, uint64_t before, uint64_t longest);

}  // namespace quindle
