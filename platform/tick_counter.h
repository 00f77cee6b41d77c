#pragma once

#include <cstdint>

namespace quindle {

// A millisecond counter that wraps at 2^32. Differences of two readings are taken
// as unsigned 32-bit values, so a wrap between the readings still gives the right
// interval (up to about 49 days).
class TickCounter {
public:
    virtual ~TickCounter() = default;
    virtual uint32_t Now() = 0;
};

inline uint32_t TicksBetween(uint32_t start, uint32_t end) { return end - start; }

}  // namespace quindle
