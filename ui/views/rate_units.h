// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace quindle {

// The unit a chart's rate axis is in, chosen by the highest value: Kbits/sec below
// 1000, Mbits/sec from there on.
struct RateUnit {
    double kbpsPerUnit = 1;
    QString name;
};
RateUnit RateUnitFor(uint64_t highestKbps);

// A rate as the main window writes it: "640 Kbits/sec", "2.5 Mbits/sec".
QString RateText(uint32_t kbps, const QLocale& locale = {});

// Milliseconds as people read them: a decimal below 100, whole ones above.
QString MsText(double ms, const QLocale& locale = {});

}  // namespace quindle
