// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/admission.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

namespace quindle {

namespace {

// The standard streams, the listening socket, the stop signals' pipe, the journal's
// file and a margin for what the libraries open (TLS, the resolver of nothing).
constexpr uint64_t kFixedDescriptors = 16;
// A thread's epoll descriptor and its wake-up, and the one connection each may accept
// beyond the cap before it is counted.
constexpr uint64_t kDescriptorsPerThread = 4;

}  // namespace

unsigned BusyPlaces(unsigned maxConnections) {
    return std::max(8u, maxConnections / 4);
}

unsigned ConnectionsWithin(unsigned maxConnections, uint64_t openFilesLimit, unsigned threads) {
    const uint64_t reserved = kFixedDescriptors + kDescriptorsPerThread * threads;
    for (unsigned cap = maxConnections; cap > 0; --cap) {
        if (reserved + cap + BusyPlaces(cap) <= openFilesLimit) {
            return cap;
        }
    }
    return 0;
}

std::string AddressKeyOf(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address != nullptr && address->sa_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, address, sizeof v6);
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
            ::inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
            return text;
        }
        std::fill(v6.sin6_addr.s6_addr + 8, v6.sin6_addr.s6_addr + 16, 0);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return std::string(text) + "/64";
    }
    if (address != nullptr && address->sa_family == AF_INET) {
        sockaddr_in v4{};
        std::memcpy(&v4, address, sizeof v4);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        return text;
    }
    return "-";
}

AdmissionCounts::AdmissionCounts(unsigned maxConnections, unsigned maxPerAddress)
    : maxServed_(maxConnections),
      maxPerAddress_(std::min(maxPerAddress, maxConnections)),
      maxBusy_(BusyPlaces(maxConnections)) {}

Admission AdmissionCounts::Admit(const std::string& addressKey) {
    const std::lock_guard lock(mutex_);
    const auto found = servedPerAddress_.find(addressKey);
    const unsigned ofAddress = found == servedPerAddress_.end() ? 0 : found->second;
    if (served_ < maxServed_ && ofAddress < maxPerAddress_) {
        ++served_;
        ++servedPerAddress_[addressKey];
        return Admission::kServe;
    }
    if (busy_ < maxBusy_) {
        ++busy_;
        return Admission::kBusy;
    }
    return Admission::kRefuse;
}

void AdmissionCounts::Release(const std::string& addressKey, Admission admission) {
    const std::lock_guard lock(mutex_);
    if (admission == Admission::kBusy) {
        --busy_;
    } else if (admission == Admission::kServe) {
        --served_;
        const auto found = servedPerAddress_.find(addressKey);
        if (--found->second == 0) {
            servedPerAddress_.erase(found);
        }
    }
}

}  // namespace quindle
