// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/setting_keys.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "base/ascii_text.h"
#include "base/overloaded.h"
#include "core/far_end_address.h"
#include "core/measure.h"
#include "core/setting_text.h"
#include "core/settings_file.h"
#include "core/test_settings.h"
#include "core/upload_address.h"

namespace quindle {
namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

using enum SettingKind;
using R = TestSettingsRecord;

// In the file's order of sections and, within each, the order in which keys missing
// from a file are added to its section. The dialog's boxes take digits only, so the
// numbers it stores are never negative; the window's position may be (a screen left
// of the primary one).
constexpr std::array kKeys = {
    SettingKey{"Download", "DownloadFileURL", Text, 0, 0, &R::DownloadFileURL},
    SettingKey{"Download", "DownloadFileSize", ByteCount, 0, 0, &R::DownloadFileSize},
    SettingKey{"Download", "DoTest", Boolean, 0, 0, &R::DoDownloadTest},
    SettingKey{"Upload", "FTPHost", Text, 0, 0, &R::FTPHost},
    SettingKey{"Upload", "FTPPort", Integer, 0, 65535, &R::FTPPort, 21},
    SettingKey{"Upload", "FTPUser", Text, 0, 0, &R::FTPUser},
    SettingKey{"Upload", "FTPPass", Password, 0, 0, &R::FTPPass},
    SettingKey{"Upload", "FTPDir", Text, 0, 0, &R::FTPDir},
    SettingKey{"Upload", "UploadSize", ByteCount, 0, 0, &R::UploadSize, 0, true},
    SettingKey{"Upload", "UploadURL", UploadUrl, 0, 0, &R::UploadURL, 0, true},
    SettingKey{"Upload", "DoTest", Boolean, 0, 0, &R::DoUploadTest},
    SettingKey{"Misc", "Connections", Integer, kAutomaticConnections, kMaxConnections,
               &R::Connections, 1, true},
    SettingKey{"Misc", "Latency", Boolean, 0, 0, &R::Latency, 1, true},
    SettingKey{"Misc", "History", Boolean, 0, 0, &R::History, 1, true},
    SettingKey{"Misc", "FarEnd", FarEnd, 0, 0, &R::FarEnd, 0, true},
    SettingKey{"Misc", "Interface", Text, 0, 0, &R::Interface, 0, true},
    SettingKey{"Misc", "AddressFamily", Family, 0, 0, &R::AddressFamily, 0, true},
    SettingKey{"Misc", "MaxKbps", Integer, 0, kInt32Max, &R::MaxKbps, 1000},
    SettingKey{"Misc", "MaxTestTime", Integer, 0, kInt32Max, &R::MaxTestTime, 10},
    SettingKey{"Misc", "SaveResults", Boolean, 0, 0, &R::SaveResults},
    SettingKey{"Program", "XPos", Integer, kInt32Min, kInt32Max, &WindowPosition::left},
    SettingKey{"Program", "YPos", Integer, kInt32Min, kInt32Max, &WindowPosition::top},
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

std::string SettingText(const SettingKey& key, const TestSettingsRecord& settings,
                        const WindowPosition& position) {
    return std::visit(Overloaded{
                          [&](std::string R::*text) { return settings.*text; },
                          [&](int32_t R::*number) { return std::to_string(settings.*number); },
                          [&](int64_t R::*count) { return std::to_string(settings.*count); },
                          [&](bool R::*flag) { return std::string(settings.*flag ? "1" : "0"); },
                          [&](int32_t WindowPosition::*coordinate) {
                              const int32_t value = position.*coordinate;
                              return value == kUnsetPosition ? std::string()
                                                             : std::to_string(value);
                          },
                      },
                      key.field);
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
        case Family:
            if (!IpFamilyOf(value)) {
                return UserText{QUINDLE_TEXT("must be any, 4 or 6"), {}};
            }
            return std::nullopt;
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
