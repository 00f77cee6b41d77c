// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/rate_sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quindle {

void RateSampler::Reading(uint64_t atUs, uint64_t bytes) {
    if (atUs < lastUs_ + kMinReadingGapUs) {
        return;
    }
    Spread(bytes, atUs);
}

// The bytes since the last reading over the time since it: an interval gets the
// share of them its overlap with that time is of the whole. Bytes counted at the
// instant of the last reading (a count that catches up as a transfer ends) came over
// the time before it: they are spread over the interval's length before that
// instant, never over no time, which would make a rate of them out of nothing.
void RateSampler::Spread(uint64_t bytes, uint64_t toUs) {
    toUs = std::max(toUs, lastUs_);
    // A count never goes back (one cut to what was acknowledged adds nothing).
    const uint64_t added = bytes > lastBytes_ ? bytes - lastBytes_ : 0;
    const auto intervalsTo = [&] {
        return std::max<uint64_t>((toUs + intervalUs_ - 1) / intervalUs_, 1);
    };
    while (intervalsTo() > kMaxValues) {
        MergeNeighbours();
    }
    const uint64_t intervals = intervalsTo();
    bytes_.resize(std::max<size_t>(bytes_.size(), intervals));
    const uint64_t fromUs = toUs > lastUs_ ? lastUs_ : toUs - std::min(toUs, intervalUs_);
    if (toUs == fromUs) {
        bytes_[intervals - 1] += double(added);  // at the very start: nothing before it
    } else {
        const double perUs = double(added) / double(toUs - fromUs);
        for (uint64_t i = fromUs / intervalUs_; i < intervals; ++i) {
            const uint64_t from = std::max(fromUs, i * intervalUs_);
            const uint64_t to = std::min(toUs, (i + 1) * intervalUs_);
            bytes_[i] += perUs * double(to > from ? to - from : 0);
        }
    }
    lastUs_ = toUs;
    lastBytes_ = std::max(bytes, lastBytes_);
}

void RateSampler::MergeNeighbours() {
    for (size_t i = 0; i < bytes_.size(); i += 2) {
        bytes_[i / 2] = bytes_[i] + (i + 1 < bytes_.size() ? bytes_[i + 1] : 0);
    }
    bytes_.resize((bytes_.size() + 1) / 2);
    intervalUs_ *= 2;
}

RateSeries RateSampler::Series(uint64_t endUs, uint64_t bytes) const {
    RateSampler last = *this;
    last.Spread(bytes, endUs);
    RateSeries series;
    series.intervalMs = static_cast<uint32_t>(
        std::min<uint64_t>(last.intervalUs_ / 1000, std::numeric_limits<uint32_t>::max()));
    for (size_t i = 0; i < last.bytes_.size(); ++i) {
        const uint64_t lengthUs = std::min(last.intervalUs_, last.lastUs_ - i * last.intervalUs_);
        const double kbps = lengthUs == 0 ? 0 : last.bytes_[i] * 8000 / double(lengthUs);
        series.kbps.push_back(static_cast<uint64_t>(std::round(kbps)));
    }
    return series;
}

}  // namespace quindle
