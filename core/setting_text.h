// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/internet_client.h"

namespace quindle {

// Settings files from the original platform are 8-bit text in Windows-1252; files
// written here are UTF-8. The file keeps each value's bytes as they are; only what is
// shown to the user is decoded, value by value:
bool IsValidUtf8(std::string_view bytes);

// The value as UTF-8 text: a value that is valid UTF-8 stays as it is, any other is
// read as Windows-1252. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the C1 controls of the same number, so every byte has a
// character of its own and no two values look alike.
std::string SettingTextAsUtf8(std::string_view bytes);

// The first limit bytes of a value, cut back to the start of a character where the
// value is UTF-8, so a long value never ends in half a character. A value in
// Windows-1252 has a character to each byte and is cut at limit.
std::string_view CutSettingText(std::string_view bytes, size_t limit);

// The address family a setting names ("any" or empty, "4", "6"), or nothing.
std::optional<IpFamily> IpFamilyOf(std::string_view text);

}  // namespace quindle
