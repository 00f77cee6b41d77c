// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quindle {

// The rate through one direction's transfer: each value the rate over one interval,
// from the transfer's start (the last interval may be shorter).
struct RateSeries {
    uint32_t intervalMs = 100;
    std::vector<uint64_t> kbps;
};

// One latency probe during a transfer: when it went out (from the transfer's start)
// and its round trip, or nothing when it was lost.
struct ProbeSample {
    double atMs = 0;
    std::optional<double> ms;
};

}  // namespace quindle
