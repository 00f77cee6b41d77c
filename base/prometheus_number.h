// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace quindle {

// A sample's value in the Prometheus text format: the shortest text that reads back as
// the same double (5.003935, not 5.0039350000000002), whole numbers whole (700000, not
// 7e+05), and the format's own words for what is no number.
inline std::string PrometheusNumber(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Inf" : "-Inf";
    }
    char text[400];  // every double fits in fixed notation
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

}  // namespace quindle
