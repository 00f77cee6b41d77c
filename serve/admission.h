// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Who gets a place: each connection is served, answered "busy" or refused as it is
// accepted, so that no peer holds every place and nobody past the cap waits unanswered.

#include <sys/socket.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "serve/far_end.h"

namespace quindle {

enum class Admission {
    kServe,
    kBusy,    // answered 503 with Retry-After once its request is in, then closed
    kRefuse,  // closed at once: even the places for busy answers are taken
};

// The places beyond the cap kept for busy answers: a quarter of the cap, at least 8.
unsigned BusyPlaces(unsigned maxConnections);

// The cap that fits the descriptors the process may open, with the daemon's own
// (listening socket, standard streams, each thread's wake-up and epoll descriptors) and
// the busy places beside it. 0 when not even one connection fits.
unsigned ConnectionsWithin(unsigned maxConnections, uint64_t openFilesLimit, unsigned threads);

// What a peer counts as: its IPv4 address, or the /64 network of its IPv6 address (one
// host's share of addresses), so that a peer cannot take more places by moving within it.
std::string AddressKeyOf(const sockaddr* address);

class AdmissionCounts {
  public:
    AdmissionCounts(unsigned maxConnections, unsigned maxPerAddress);

    // Counts the connection as what it is admitted as; a refused one is not counted.
    Admission Admit(const std::string& addressKey);
    // The connection admitted so is gone.
    void Release(const std::string& addressKey, Admission admission);

  private:
    const unsigned maxServed_;
    const unsigned maxPerAddress_;
    const unsigned maxBusy_;
    std::mutex mutex_;
    unsigned served_ = 0;
    unsigned busy_ = 0;
    std::map<std::string, unsigned> servedPerAddress_;  // only those with a place
};

}  // namespace quindle
