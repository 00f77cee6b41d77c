// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/samples.h"

namespace quindle {

// The rate over each interval of a transfer, from readings of its count taken when
// the meter looks at the clock anyway. The bytes between two readings are spread
// evenly over the time between them, so the intervals of a stall get their share.
// A transfer longer than kMaxValues intervals merges neighbours pairwise and doubles
// the interval, as often as it takes.
class RateSampler {
  public:
    static constexpr size_t kMaxValues = 1200;
    static constexpr uint64_t kFirstIntervalUs = 100'000;
    static constexpr uint64_t kMinReadingGapUs = 1000;

    // The count at atUs from the transfer's start; readings closer than
    // kMinReadingGapUs to the last are left to the next one.
    void Reading(uint64_t atUs, uint64_t bytes);
    // The series of a transfer that ended at endUs with bytes in all; the last
    // interval's rate is over its own length.
    RateSeries Series(uint64_t endUs, uint64_t bytes) const;

  private:
    void Spread(uint64_t bytes, uint64_t toUs);
    void MergeNeighbours();

    uint64_t intervalUs_ = kFirstIntervalUs;
    std::vector<double> bytes_;  // per interval; those not yet reached are not here
    uint64_t lastUs_ = 0;
    uint64_t lastBytes_ = 0;
};

}  // namespace quindle
