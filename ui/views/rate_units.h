// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstdint>

namespace quindle {

// The unit a set of rates reads best in: kbit/s below 10 Mbit/s, Mbit/s from there.
struct RateUnit {
    QString name;
    double perKbps = 1;
    double Of(uint32_t kbps) const { return kbps * perKbps; }
};
RateUnit RateUnitFor(uint32_t highestKbps);

// A rate for people, in the user's locale: "850 kbit/s", "94.3 Mbit/s".
QString RateText(uint32_t kbps);

}  // namespace quindle
