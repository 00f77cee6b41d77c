// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace quindle {

// The window elements a running transfer drives: the overall progress bar, the
// speed bar and scale label of the transfer's own direction, the countdown, and
// the message pump. Show* calls only hold the values; Pump() hands them to the
// widgets and then handles all pending events, so a fast transfer does not pay
// for a repaint on every block.
class ProgressView {
  public:
    virtual ~ProgressView() = default;

    // Progress bar to the range 0..100, repainted at once.
    virtual void PrepareProgress() = 0;
    // Speed bar to the range 0..maxKbps, its scale label to maxKbps, repainted at once.
    virtual void PrepareSpeedScale(int32_t maxKbps) = 0;

    // Percentage of the expected bytes; may exceed 100 on the last block (shown full).
    virtual void ShowProgress(uint64_t percent) = 0;
    // Current rate, already capped at the scale.
    virtual void ShowSpeed(uint64_t kbps) = 0;
    // Whole seconds left before the time limit.
    virtual void ShowTimeLeft(int64_t seconds) = 0;
    // The bytes moved so far; a view without a place for them ignores them.
    virtual void ShowBytes(uint64_t /*bytes*/) {}

    // Applies the held values at once, without running events: a transfer's last
    // figures, which no later pump would show.
    virtual void Flush() {}

    // Applies the held values and runs all pending window events, then returns.
    // A Stop click is handled inside this call.
    virtual void Pump() = 0;
};

}  // namespace quindle
