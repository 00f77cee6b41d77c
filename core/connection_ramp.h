// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quindle {

// The automatic choice of how many connections a test opens: it starts with one and
// adds one each interval while the total rate over the last interval still rose by
// more than kRise over the one before, up to kMostConnections.
class ConnectionRamp {
  public:
    static constexpr uint64_t kIntervalUs = 500'000;
    static constexpr double kRise = 0.05;
    static constexpr size_t kMostConnections = 16;

    explicit ConnectionRamp(uint64_t startUs) : intervalStartUs_(startUs) {}

    // Whether to open one more connection now, given the time, the bytes counted so
    // far by all of them and how many there are.
    bool AddOneNow(uint64_t nowUs, uint64_t bytes, size_t connections);

  private:
    uint64_t intervalStartUs_;
    uint64_t intervalStartBytes_ = 0;
    std::optional<double> lastRate_;  // bytes per microsecond over the last interval
    bool stable_ = false;             // the rate stopped rising: no more are added
};

}  // namespace quindle
