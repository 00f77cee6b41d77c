// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A KeepWaiting for tests: says yes until its budget is spent (or until told to stop)
// and notes when it was asked and when it first said no.

#include <chrono>

#include "platform/internet_client.h"

namespace quindle::test {

class WaitBudget {
  public:
    using Clock = std::chrono::steady_clock;

    explicit WaitBudget(std::chrono::milliseconds budget = std::chrono::milliseconds(3000))
        : giveUpAt_(Clock::now() + budget) {}

    KeepWaiting Callback() {
        return [this] {
            const auto now = Clock::now();
            if (calls_++ == 0) {
                firstCall_ = now;
            }
            if (now < giveUpAt_) {
                return true;
            }
            if (saidNoAt_ == Clock::time_point{}) {
                saidNoAt_ = now;
            }
            return false;
        };
    }
    void GiveUpAfter(std::chrono::milliseconds from_now) { giveUpAt_ = Clock::now() + from_now; }

    int Calls() const { return calls_; }
    Clock::time_point FirstCall() const { return firstCall_; }
    Clock::time_point SaidNoAt() const { return saidNoAt_; }

  private:
    Clock::time_point giveUpAt_;
    Clock::time_point firstCall_{};
    Clock::time_point saidNoAt_{};
    int calls_ = 0;
};

inline std::chrono::milliseconds MsSince(WaitBudget::Clock::time_point then) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(WaitBudget::Clock::now() - then);
}

}  // namespace quindle::test
