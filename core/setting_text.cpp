// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/setting_text.h"

#include <cstdint>

#include "base/ascii_text.h"

namespace quindle {
namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where the code page defines no character.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

char32_t Windows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0) {
        return kHighControls[byte - 0x80];
    }
    return byte;  // ASCII, Latin-1 above 0x9F, and the undefined five as C1 controls
}

void AppendUtf8(std::string& text, char32_t c) {
    const auto put = [&text](uint32_t value) { text += static_cast<char>(value); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

// The length of the UTF-8 sequence at the start of bytes, or 0 when it is not one
// (a stray continuation, an overlong form, a surrogate, beyond U+10FFFF, cut short).
size_t SequenceLength(std::string_view bytes) {
    const auto at = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t length = SequenceLength(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

std::string SettingTextAsUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        AppendUtf8(text, Windows1252(static_cast<unsigned char>(byte)));
    }
    return text;
}

std::string_view CutSettingText(std::string_view bytes, size_t limit) {
    if (bytes.size() <= limit) {
        return bytes;
    }
    size_t cut = limit;
    if (IsValidUtf8(bytes)) {
        const auto isContinuation = [&](size_t i) {
            return (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
        };
        while (cut > 0 && isContinuation(cut)) {
            --cut;
        }
    }
    return bytes.substr(0, cut);
}

std::optional<IpFamily> IpFamilyOf(std::string_view text) {
    if (text.empty() || EqualsIgnoringAsciiCase(text, "any")) {
        return IpFamily::Any;
    }
    if (text == "4") {
        return IpFamily::V4;
    }
    if (text == "6") {
        return IpFamily::V6;
    }
    return std::nullopt;
}

}  // namespace quindle
