// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/reachable_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

namespace quindle {

namespace {

// The address of an interface's entry as text, or "" for one other devices cannot use.
std::string UsableAddressOf(const ifaddrs& entry, bool ipv4, bool ipv6) {
    if (entry.ifa_addr == nullptr || (entry.ifa_flags & IFF_UP) == 0 ||
        (entry.ifa_flags & IFF_LOOPBACK) != 0) {
        return "";
    }
    char text[INET6_ADDRSTRLEN] = "";
    if (ipv4 && entry.ifa_addr->sa_family == AF_INET) {
        sockaddr_in address{};
        std::memcpy(&address, entry.ifa_addr, sizeof address);
        ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    } else if (ipv6 && entry.ifa_addr->sa_family == AF_INET6) {
        sockaddr_in6 address{};
        std::memcpy(&address, entry.ifa_addr, sizeof address);
        if (IN6_IS_ADDR_LINKLOCAL(&address.sin6_addr)) {
            return "";
        }
        ::inet_ntop(AF_INET6, &address.sin6_addr, text, sizeof text);
    }
    return text;
}

}  // namespace

std::vector<ReachableAddress> ReachableAddresses(const ListenAddress& listen, bool tls) {
    const bool everyIpv4 = listen.host == "0.0.0.0";
    const bool everyIpv6 = listen.host == "::";  // both families
    if (!everyIpv4 && !everyIpv6) {
        return {{UrlOf(listen, tls), ""}};
    }
    std::vector<ReachableAddress> reachable;
    ifaddrs* entries = nullptr;
    if (::getifaddrs(&entries) != 0) {
        return reachable;
    }
    for (const ifaddrs* entry = entries; entry != nullptr; entry = entry->ifa_next) {
        const std::string host = UsableAddressOf(*entry, true, everyIpv6);
        if (!host.empty()) {
            ListenAddress address{host, listen.port, host.find(':') != std::string::npos};
            reachable.push_back({UrlOf(address, tls), entry->ifa_name});
        }
    }
    ::freeifaddrs(entries);
    return reachable;
}

}  // namespace quindle
