// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>

namespace quindle {

// A request to stop a run: made by the user (the Stop click, a stop signal) and read
// by the run's tests between their steps. Atomic, so a signal's handler or another
// thread may make it.
class StopRequest {
  public:
    void Request() { requested_.store(true, std::memory_order_relaxed); }
    void Clear() { requested_.store(false, std::memory_order_relaxed); }
    bool Requested() const { return requested_.load(std::memory_order_relaxed); }

  private:
    std::atomic<bool> requested_{false};
};

}  // namespace quindle
