#include "adapters/steady_tick_counter.h"

#include <chrono>

namespace quindle {

uint32_t SteadyTickCounter::Now() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace quindle
