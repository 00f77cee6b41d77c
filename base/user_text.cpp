// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/user_text.h"

namespace quindle {

std::string FillPattern(std::string_view pattern, const std::vector<std::string>& values) {
    std::string filled;
    filled.reserve(pattern.size());
    for (size_t at = 0; at < pattern.size(); ++at) {
        const bool marker = pattern[at] == '%' && at + 1 < pattern.size() &&
                            pattern[at + 1] >= '1' && pattern[at + 1] <= '9';
        const size_t index = marker ? static_cast<size_t>(pattern[at + 1] - '1') : 0;
        if (marker && index < values.size()) {
            filled += values[index];
            ++at;
        } else {
            filled += pattern[at];
        }
    }
    return filled;
}

std::string UserText::English() const {
    return FillPattern(pattern, values);
}

}  // namespace quindle
