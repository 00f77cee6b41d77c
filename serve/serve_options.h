// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "serve/far_end.h"

namespace quindle {

inline constexpr uint16_t kDefaultServePort = 8642;

// An address to listen on: a numeric IPv4 or IPv6 address (no host names, so that
// where it listens never depends on a resolver) and a port, 0 for one the system picks.
struct ListenAddress {
    std::string host = "0.0.0.0";  // every IPv4 address
    uint16_t port = kDefaultServePort;
    bool ipv6 = false;
};

struct ServeOptions {
    ListenAddress listen;
    std::string tlsCertFile;  // both or neither: HTTPS with them
    std::string tlsKeyFile;
    FarEndLimits limits;
    std::string journalFile;  // appended to; standard output when empty
    bool help = false;
    // A usage error, shown as "quindle --serve: <error>".
    std::string error;
};

// The arguments of quindle --serve; every one must be one of its options.
ServeOptions ParseServeOptions(const std::vector<std::string>& arguments);

// "127.0.0.1:8642", "[::1]:8642", "[::]:0"; nothing when it is not such an address.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

// "http://127.0.0.1:8642/", "https://[::1]:8443/".
std::string UrlOf(const ListenAddress& address, bool tls);

// What quindle --serve --help prints.
std::string ServeUsageText();

}  // namespace quindle
