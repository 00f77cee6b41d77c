// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "serve/serve_options.h"

namespace quindle {

// The addresses other devices can reach the server at: for a wildcard (0.0.0.0, and
// [::], which takes both families), each interface's address of those families that is
// up and not the loopback's (IPv6 link-local ones left out: they need the peer's
// interface named); for any other address, that address itself. Each with its port and
// the interface's name: {"http://192.168.1.5:8642/", "eth0"}.
struct ReachableAddress {
    std::string url;
    std::string interface;
};
std::vector<ReachableAddress> ReachableAddresses(const ListenAddress& listen, bool tls);

}  // namespace quindle
