// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/rate_text.h"

namespace quindle {

std::string BitRateText(uint32_t kbps, const std::string& decimalSeparator) {
    if (kbps < 1000) {
        return std::to_string(kbps) + " Kbits/sec";
    }
    // Megabits in hundredths, rounded half up: 1235 kbps is 1.24 Mbits.
    const uint64_t hundredths = (uint64_t{kbps} + 5) / 10;
    std::string text = std::to_string(hundredths / 100);
    const uint64_t fraction = hundredths % 100;
    if (fraction != 0) {
        text += decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) {
            text += static_cast<char>('0' + fraction % 10);
        }
    }
    return text + " Mbits/sec";
}

std::string ByteRateText(int32_t KBps) {
    return std::to_string(KBps) + " KBytes/sec";
}

std::vector<std::string> FullScaleTexts(int32_t kbps, const std::string& decimalSeparator) {
    std::vector<std::string> texts = {std::to_string(kbps)};
    const int64_t magnitude = kbps < 0 ? -int64_t{kbps} : int64_t{kbps};
    if (magnitude < 1000) {
        return texts;
    }
    const bool giga = magnitude >= 1000000;
    const int64_t unit = giga ? 1000000 : 1000;
    const std::string whole = (kbps < 0 ? "-" : "") + std::to_string(magnitude / unit);
    const int64_t tenth = magnitude % unit / (unit / 10);
    const std::string prefix = giga ? "G" : "M";
    if (tenth != 0) {
        const std::string withTenth = whole + decimalSeparator + std::to_string(tenth);
        texts.push_back(withTenth + " " + prefix);
        texts.push_back(withTenth + prefix);
    }
    texts.push_back(whole + " " + prefix);
    texts.push_back(whole + prefix);
    return texts;
}

}  // namespace quindle
