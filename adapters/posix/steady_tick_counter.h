// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/tick_counter.h"

namespace quindle {

// The monotonic clock in microseconds; its ticks wrap at 2^32 like the system tick count.
class SteadyTickCounter final : public TickCounter {
  public:
    uint64_t NowMicroseconds() override;
};

}  // namespace quindle
