// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/setting_keys.h"

#include <array>
#include <cstdint>
#include <limits>

#include "base/ascii_text.h"
#include "core/far_end_address.h"
#include "core/measure.h"
#include "core/settings_file.h"
#include "core/test_settings.h"
#include "core/upload_address.h"

namespace quindle {
namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

using enum SettingKind;
using Record = TestSettingsRecord;
using Position = WindowPosition;

std::string Number(int64_t value) {
    return std::to_string(value);
}
std::string Coordinate(int32_t value) {
    return value == kUnsetPosition ? std::string() : Number(value);
}
std::string Flag(bool value) {
    return value ? "1" : "0";
}

// The dialog's boxes take digits only, so the numbers it stores are never negative;
// the window's position may be (a screen left of the primary one).
constexpr std::array kKeys = {
    SettingKey{"Download", "DownloadFileURL", Text, 0, 0,
               [](const Record& s, const Position&) { return s.DownloadFileURL; }},
    SettingKey{"Download", "DownloadFileSize", ByteCount, 0, 0,
               [](const Record& s, const Position&) { return Number(s.DownloadFileSize); }},
    SettingKey{"Download", "DoTest", Boolean, 0, 0,
               [](const Record& s, const Position&) { return Flag(s.DoDownloadTest); }},
    SettingKey{"Upload", "FTPHost", Text, 0, 0,
               [](const Record& s, const Position&) { return s.FTPHost; }},
    SettingKey{"Upload", "FTPPort", Integer, 0, 65535,
               [](const Record& s, const Position&) { return Number(s.FTPPort); }},
    SettingKey{"Upload", "FTPUser", Text, 0, 0,
               [](const Record& s, const Position&) { return s.FTPUser; }},
    SettingKey{"Upload", "FTPPass", Password, 0, 0,
               [](const Record& s, const Position&) { return s.FTPPass; }},
    SettingKey{"Upload", "FTPDir", Text, 0, 0,
               [](const Record& s, const Position&) { return s.FTPDir; }},
    SettingKey{"Upload", "UploadSize", ByteCount, 0, 0,
               [](const Record& s, const Position&) { return Number(s.UploadSize); }},
    SettingKey{"Upload", "UploadURL", UploadUrl, 0, 0,
               [](const Record& s, const Position&) { return s.UploadURL; }},
    SettingKey{"Upload", "DoTest", Boolean, 0, 0,
               [](const Record& s, const Position&) { return Flag(s.DoUploadTest); }},
    SettingKey{"Misc", "MaxKbps", Integer, 0, kInt32Max,
               [](const Record& s, const Position&) { return Number(s.MaxKbps); }},
    SettingKey{"Misc", "MaxTestTime", Integer, 0, kInt32Max,
               [](const Record& s, const Position&) { return Number(s.MaxTestTime); }},
    SettingKey{"Misc", "SaveResults", Boolean, 0, 0,
               [](const Record& s, const Position&) { return Flag(s.SaveResults); }},
    SettingKey{"Misc", "Connections", Integer, kAutomaticConnections, kMaxConnections,
               [](const Record& s, const Position&) { return Number(s.Connections); }},
    SettingKey{"Misc", "Latency", Boolean, 0, 0,
               [](const Record& s, const Position&) { return Flag(s.Latency); }},
    SettingKey{"Misc", "History", Boolean, 0, 0,
               [](const Record& s, const Position&) { return Flag(s.History); }},
    SettingKey{"Misc", "FarEnd", FarEnd, 0, 0,
               [](const Record& s, const Position&) { return s.FarEnd; }},
    SettingKey{"Program", "XPos", Integer, kInt32Min, kInt32Max,
               [](const Record&, const Position& p) { return Coordinate(p.left); }},
    SettingKey{"Program", "YPos", Integer, kInt32Min, kInt32Max,
               [](const Record&, const Position& p) { return Coordinate(p.top); }},
};

// What every text value must be: the reader takes one line, and only so much of it.
std::optional<UserText> LineProblem(std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        return UserText{QUINDLE_TEXT("must be one line"), {}};
    }
    if (value.size() > kMaxSettingTextLength) {
        return UserText{QUINDLE_TEXT("must be at most %1 bytes long"),
                        {std::to_string(kMaxSettingTextLength)}};
    }
    return std::nullopt;
}

// The reader also takes a value without the blanks around it; the password, stored
// protected, keeps them.
std::optional<UserText> TextProblem(std::string_view value) {
    if (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                           value.back() == '\t')) {
        return UserText{QUINDLE_TEXT("cannot begin or end with a blank"), {}};
    }
    return LineProblem(value);
}

UserText RangeProblem(const SettingKey& key) {
    if (key.minimum == kInt32Min && key.maximum == kInt32Max) {
        return {QUINDLE_TEXT("must be a whole number"), {}};
    }
    return {QUINDLE_TEXT("must be a whole number from %1 to %2"),
            {std::to_string(key.minimum), std::to_string(key.maximum)}};
}

}  // namespace

std::span<const SettingKey> SettingKeys() {
    return kKeys;
}

const SettingKey* FindSettingKey(std::string_view name) {
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return nullptr;
    }
    for (const SettingKey& key : kKeys) {
        if (EqualsIgnoringAsciiCase(name.substr(0, dot), key.section) &&
            EqualsIgnoringAsciiCase(name.substr(dot + 1), key.key)) {
            return &key;
        }
    }
    return nullptr;
}

std::string SettingName(const SettingKey& key) {
    return std::string(key.section) + "." + std::string(key.key);
}

std::optional<UserText> SettingValueProblem(const SettingKey& key, std::string_view value) {
    switch (key.kind) {
        case Text:
            return TextProblem(value);
        case Password:
            return LineProblem(value);
        case UploadUrl:
            if (!value.empty() && !ParseUploadAddress(std::string(value))) {
                return UserText{
                    QUINDLE_TEXT("must be an ftp://, ftps://, sftp://, http:// or https:// "
                                 "address with a host (and a port from 1 to 65535), or empty"),
                    {}};
            }
            return TextProblem(value);
        case FarEnd:
            if (!value.empty() && !FarEndAddressesOf(value)) {
                return UserText{QUINDLE_TEXT("must be a far end's address: HOST:PORT, an http:// "
                                             "or https:// address, or a responsiveness "
                                             "configuration's .well-known/nq address, or empty"),
                                {}};
            }
            return TextProblem(value);
        case Integer: {
            const auto number = ReadSettingsInteger(value);
            if (!number || *number < key.minimum || *number > key.maximum) {
                return RangeProblem(key);
            }
            return std::nullopt;
        }
        case ByteCount:
            // "-1" reads as 2^32 - 1 for files of the original platform; nobody means
            // that when typing it now.
            if (value.starts_with('-') || !ReadSettingsByteCount(value)) {
                return UserText{QUINDLE_TEXT("must be a count of bytes from 0 to %1"),
                                {std::to_string(std::numeric_limits<int64_t>::max())}};
            }
            return std::nullopt;
        case Boolean:
            if (value != "0" && value != "1") {
                return UserText{QUINDLE_TEXT("must be 1 (on) or 0 (off)"), {}};
            }
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace quindle
