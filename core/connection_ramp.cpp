// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/connection_ramp.h"

namespace quindle {

bool ConnectionRamp::AddOneNow(uint64_t nowUs, uint64_t bytes, size_t connections) {
    if (stable_ || connections >= kMostConnections || nowUs - intervalStartUs_ < kIntervalUs) {
        return false;
    }
    const double rate = static_cast<double>(bytes - intervalStartBytes_) /
                        static_cast<double>(nowUs - intervalStartUs_);
    intervalStartUs_ = nowUs;
    intervalStartBytes_ = bytes;
    const bool rose = !lastRate_ || rate > *lastRate_ * (1 + kRise);
    lastRate_ = rate;
    stable_ = !rose;
    return rose;
}

}  // namespace quindle
