// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

namespace quindle {

// Asks the server at url for the size of its file; nothing when it gives none. It
// blocks until the answer, the timeout or a request to stop, so a window calls it from
// a thread of its own.
using ContentLengthLookup = std::function<std::optional<uint64_t>(
    const std::string& url, std::chrono::milliseconds timeout, std::stop_token abandon)>;

// How long the server's answer about a file's size is awaited.
inline constexpr std::chrono::milliseconds kContentLengthTimeout{5000};

}  // namespace quindle
