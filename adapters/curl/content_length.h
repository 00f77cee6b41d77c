// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

namespace quindle {

// The size the server gives for the file at url, asked with a HEAD request made as the
// download makes its request (agent name, no caches, the environment's proxy, redirects
// followed to http and https only). Only a 2xx answer with a Content-Length counts:
// nothing otherwise, nor once timeout has passed, nor soon after abandon is asked for.
// It blocks while it waits, so a window calls it from a thread of its own.
std::optional<uint64_t> FetchContentLength(const std::string& url,
                                           std::chrono::milliseconds timeout,
                                           std::stop_token abandon);

}  // namespace quindle
