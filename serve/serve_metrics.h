// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The far end's own figures for Prometheus (quindle --serve --metrics): what it served,
// how long that took, the bytes it moved as they move, its connections and its CPU
// time. Counted on the daemon's threads; each count is a few instructions, under a
// lock only where a request ends.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "serve/far_end.h"

namespace quindle {

// The upper bounds of the request duration histogram, in seconds: from a latency
// probe's answer to a download that runs to the longest time limit.
inline constexpr std::array kDurationBuckets = {0.005, 0.01, 0.025, 0.05, 0.1,  0.25,  0.5,  1.0,
                                                2.5,   5.0,  10.0,  30.0, 60.0, 120.0, 600.0};

// A request as the figures count it, once it has ended.
struct EndedRequest {
    Endpoint route = Endpoint::kNotFound;  // what was asked for
    int status = 0;                        // 0: none was sent
    Ending ending = Ending::kComplete;
    double seconds = 0;
};

class ServeMetrics {
  public:
    explicit ServeMetrics(unsigned connectionLimit) : connectionLimit_(connectionLimit) {}

    void ConnectionOpened() { ++open_; }
    void ConnectionClosed() { --open_; }
    void ConnectionRefused() { ++refused_; }
    void Sent(uint64_t bytes) { sent_ += bytes; }
    void Received(uint64_t bytes) { received_ += bytes; }
    void RequestEnded(const EndedRequest& request);

    // Every family in the Prometheus text format (version 0.0.4).
    std::string Text() const;

  private:
    struct Durations {
        std::array<uint64_t, kDurationBuckets.size()> buckets{};  // not cumulative
        uint64_t count = 0;
        double sum = 0;
    };
    std::string RequestsText() const;
    std::string DurationsText() const;

    const unsigned connectionLimit_;
    std::atomic<int64_t> open_{0};
    std::atomic<uint64_t> refused_{0};
    std::atomic<uint64_t> sent_{0};
    std::atomic<uint64_t> received_{0};
    mutable std::mutex mutex_;  // for the two maps
    std::map<std::tuple<std::string, int, Ending>, uint64_t> requests_;
    std::map<std::string, Durations> durations_;
};

// The route's label: download, upload, latency, metrics or other.
const char* RouteName(Endpoint route);

}  // namespace quindle
