// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/rate_units.h"

#include <QLocale>

namespace quindle {

RateUnit RateUnitFor(uint32_t highestKbps) {
    if (highestKbps < 10000) {
        return {QStringLiteral("kbit/s"), 1};
    }
    return {QStringLiteral("Mbit/s"), 0.001};
}

QString RateText(uint32_t kbps) {
    const QLocale locale;
    if (kbps < 10000) {
        return locale.toString(kbps) + QStringLiteral(" kbit/s");
    }
    return locale.toString(kbps / 1000.0, 'f', 1) + QStringLiteral(" Mbit/s");
}

}  // namespace quindle
