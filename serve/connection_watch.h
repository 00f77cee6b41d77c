// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The deadlines the HTTP library does not keep: a request's headers complete within a
// few seconds however slowly they trickle in, and a body or a download no slower than a
// floor. A thread of its own looks at every connection a few times a second and shuts
// down the socket of one past its deadline; the library then sees it end and closes it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "serve/admission.h"
#include "serve/far_end.h"

namespace quindle {

// One connection, from its accept to its close.
struct WatchedConnection {
    using Clock = std::chrono::steady_clock;

    int fd = -1;
    std::string peer;        // address and port, as the journal shows it
    std::string addressKey;  // what its share is counted by
    Admission admission = Admission::kServe;
    // Body bytes of the request under way, counted by whoever moves them.
    std::atomic<uint64_t> moved{0};
    // Set when the watch cut it: how its request ended (kComplete while it was not).
    std::atomic<Ending> cutAs{Ending::kComplete};
    Clock::time_point opened = Clock::now();
    bool sawRequest = false;  // a request line came; only the library's threads touch it

    // The watch's own, under its lock.
    bool inRequest = false;
    Clock::time_point waitingSince = Clock::now();  // for a request's headers
    Clock::time_point spanStarted;                  // the span the floor is held over
    uint64_t movedAtSpanStart = 0;
};

class ConnectionWatch {
  public:
    explicit ConnectionWatch(const FarEndLimits& limits);
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // From its accept to the library's note that it has closed; the connection stays
    // the caller's to delete once Closed has returned.
    void Opened(WatchedConnection& connection);
    void Closed(WatchedConnection& connection);
    // Its headers are in (the floor holds from now on) / its answer is done (the next
    // request's headers have their deadline from now on).
    void RequestBegan(WatchedConnection& connection);
    void RequestEnded(WatchedConnection& connection);

  private:
    void Run();
    void Look(WatchedConnection& connection, WatchedConnection::Clock::time_point now);

    const FarEndLimits limits_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::set<WatchedConnection*> connections_;
    std::thread thread_;
};

}  // namespace quindle
