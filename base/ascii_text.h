// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <string_view>

namespace quindle {

// Names in files and protocols (settings keys, HTTP headers) are ASCII and match
// without regard to case. Only ASCII letters are folded, so the user's locale never
// changes what matches.
inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

// Control characters would end a command of a line protocol (FTP, HTTP) early and
// start another.
inline bool IsAsciiControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

inline bool HasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsAsciiControl);
}

inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace quindle
