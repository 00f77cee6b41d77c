// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace quindle {

// A monotonic clock read in microseconds, and the millisecond tick count taken from
// the same reading. Ticks wrap at 2^32; differences of two ticks are taken as
// unsigned 32-bit values, so a wrap between the readings still gives the right
// interval (up to about 49 days). Rates use the microseconds, so a transfer of a few
// milliseconds is not rounded to whole ones; the countdown and the time limit use ticks.
class TickCounter {
  public:
    virtual ~TickCounter() = default;
    virtual uint64_t NowMicroseconds() = 0;
    uint32_t Now() { return TickOf(NowMicroseconds()); }

    static uint32_t TickOf(uint64_t microseconds) {
        return static_cast<uint32_t>(microseconds / 1000);
    }
};

inline uint32_t TicksBetween(uint32_t start, uint32_t end) {
    return end - start;
}

}  // namespace quindle
