// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/user_text.h"
#include "core/test_settings.h"

namespace quindle {

// How a key's value is read, and so which values it takes.
enum class SettingKind {
    Text,       // one line, as it is
    Password,   // Upload/FTPPass: stored protected
    UploadUrl,  // Upload/UploadURL: empty, or an address the upload can use
    FarEnd,     // Misc/FarEnd: empty, or an address that names a far end
    Family,     // Misc/AddressFamily: any, 4 or 6 (empty: any)
    Integer,    // a signed 32-bit number as the reader reads it, within a range
    ByteCount,  // a byte count as the reader reads it
    Boolean,    // a number: 0 is off, anything else on
};

// Where the window stands, as the Program keys hold it.
struct WindowPosition {
    int32_t left = 0;
    int32_t top = 0;
    bool operator==(const WindowPosition&) const = default;
};

// Where a key's value lives: a field of the run's settings, or of the window's position.
using SettingField = std::variant<std::string TestSettingsRecord::*, int32_t TestSettingsRecord::*,
                                  int64_t TestSettingsRecord::*, bool TestSettingsRecord::*,
                                  int32_t WindowPosition::*>;

// One key of the settings file, by the names the file uses, and everything the
// reader, the writer and --set/--get know of it.
struct SettingKey {
    std::string_view section;
    std::string_view key;
    SettingKind kind = SettingKind::Text;
    int64_t minimum = 0;  // for Integer
    int64_t maximum = 0;
    SettingField field;
    // What the reader takes when the file has no value (or none it can read): a
    // number, or 0 and 1 for a switch. The window position's default is the caller's.
    int64_t fallback = 0;
    // A key of the program's own, not of the files it reads from older versions: it is
    // written only once it holds something other than its fallback (or text).
    bool writtenOnceSet = false;
};

// What the window position reads as when the file has none (the window centres
// itself then); the Program keys' read gives an empty text for it.
inline constexpr int32_t kUnsetPosition = INT32_MIN;

// Every key the settings reader knows, in the file's order of sections.
std::span<const SettingKey> SettingKeys();

// The key "Section.Key", matched without regard to ASCII case as the reader matches.
const SettingKey* FindSettingKey(std::string_view name);

// "Section.Key" as the file spells it.
std::string SettingName(const SettingKey& key);

// The key's value as the program uses it, in the file's notation (the password as it
// was opened: never to be shown; a window position the file had none of as empty).
std::string SettingText(const SettingKey& key, const TestSettingsRecord& settings,
                        const WindowPosition& position);

// Why the reader would not take value for key as it is meant (not a number, out of
// range, more than one line, longer than is read back, an address the upload cannot
// use), or nothing when it would.
std::optional<UserText> SettingValueProblem(const SettingKey& key, std::string_view value);

}  // namespace quindle
