// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/rate_units.h"

#include <QCoreApplication>

#include "core/rate_text.h"

namespace quindle {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("quindle", text);
}

}  // namespace

RateUnit RateUnitFor(uint64_t highestKbps) {
    if (highestKbps >= 1000) {
        return {1000, Tr("Mbits/sec")};
    }
    return {1, Tr("Kbits/sec")};
}

QString RateText(uint32_t kbps, const QLocale& locale) {
    return QString::fromStdString(BitRateText(kbps, locale.decimalPoint().toStdString()));
}

QString MsText(double ms, const QLocale& locale) {
    return Tr("%1 ms").arg(locale.toString(ms, 'f', ms < 100 ? 1 : 0));
}

}  // namespace quindle
