#pragma once

#include "platform/tick_counter.h"

namespace quindle {

// Milliseconds of the monotonic clock, wrapping at 2^32 like the system tick count.
class SteadyTickCounter final : public TickCounter {
public:
    uint32_t Now() override;
};

}  // namespace quindle
