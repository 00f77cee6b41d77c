// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/network_path.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

namespace quindle::curl {

namespace {

// The family of an address typed as text, or nothing when it is no address (a name).
std::optional<int> FamilyOfAddress(const std::string& text) {
    in6_addr address{};  // large enough for either
    if (::inet_pton(AF_INET, text.c_str(), &address) == 1) {
        return AF_INET;
    }
    if (::inet_pton(AF_INET6, text.c_str(), &address) == 1) {
        return AF_INET6;
    }
    return std::nullopt;
}

// Whether an address of this machine is that address (text) or on that interface
// (name), and of the family asked for (AF_UNSPEC: either).
bool LocalAddressMatches(const ifaddrs& entry, const std::string& wanted, bool byAddress,
                         int family) {
    const sockaddr* address = entry.ifa_addr;
    if (address == nullptr || (address->sa_family != AF_INET && address->sa_family != AF_INET6) ||
        (family != AF_UNSPEC && address->sa_family != family)) {
        return false;
    }
    if (!byAddress) {
        return wanted == entry.ifa_name;
    }
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw =
        address->sa_family == AF_INET
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr)
            : &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    in6_addr typed{};
    in6_addr found{};
    return ::inet_ntop(address->sa_family, raw, text, sizeof text) != nullptr &&
           ::inet_pton(address->sa_family, wanted.c_str(), &typed) == 1 &&
           ::inet_pton(address->sa_family, text, &found) == 1 &&
           std::memcmp(&typed, &found, sizeof typed) == 0;
}

bool HasLocal(const std::string& wanted, bool byAddress, int family) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return true;  // cannot tell: let the connection say
    }
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        found = LocalAddressMatches(*entry, wanted, byAddress, family);
    }
    ::freeifaddrs(list);
    return found;
}

int SocketFamilyOf(IpFamily family) {
    switch (family) {
        case IpFamily::V4:
            return AF_INET;
        case IpFamily::V6:
            return AF_INET6;
        case IpFamily::Any:
            break;
    }
    return AF_UNSPEC;
}

}  // namespace

bool SetPath(CURL* easy, const NetworkPath& path) {
    long resolve = CURL_IPRESOLVE_WHATEVER;
    if (path.family == IpFamily::V4) {
        resolve = CURL_IPRESOLVE_V4;
    } else if (path.family == IpFamily::V6) {
        resolve = CURL_IPRESOLVE_V6;
    }
    if (curl_easy_setopt(easy, CURLOPT_IPRESOLVE, resolve) != CURLE_OK) {
        return false;
    }
    if (path.interfaceOrAddress.empty()) {
        return true;
    }
    // curl's own notation: "if!" names only an interface, "host!" only an address.
    const std::string name =
        (FamilyOfAddress(path.interfaceOrAddress) ? "host!" : "if!") + path.interfaceOrAddress;
    return curl_easy_setopt(easy, CURLOPT_INTERFACE, name.c_str()) == CURLE_OK;
}

std::optional<UserText> PathProblemOf(const NetworkPath& path) {
    const std::string& wanted = path.interfaceOrAddress;
    if (wanted.empty()) {
        return std::nullopt;
    }
    const int family = SocketFamilyOf(path.family);
    const std::optional<int> typed = FamilyOfAddress(wanted);
    if (typed && family != AF_UNSPEC && *typed != family) {
        return UserText{QUINDLE_TEXT("%1 is not an address of the family the tests are to use."),
                        {wanted}};
    }
    if (typed ? !HasLocal(wanted, true, AF_UNSPEC) : ::if_nametoindex(wanted.c_str()) == 0) {
        return UserText{QUINDLE_TEXT("This machine has no network interface or local address %1."),
                        {wanted}};
    }
    if (!typed && !HasLocal(wanted, false, family)) {
        return UserText{QUINDLE_TEXT("The network interface %1 has no address of the family the "
                                     "tests are to use."),
                        {wanted}};
    }
    return std::nullopt;
}

}  // namespace quindle::curl
