// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/ftp_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/ascii_text.h"

namespace quindle::curl {

namespace {

bool IsIpv6Literal(std::string_view host) {
    if (host.size() < 3 || host.front() != '[' || host.back() != ']') {
        return false;
    }
    const std::string_view inner = host.substr(1, host.size() - 2);
    return std::all_of(inner.begin(), inner.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
}

}  // namespace

bool IsPlainHost(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    if (IsIpv6Literal(host)) {
        return true;
    }
    constexpr std::string_view kChangesTheUrl = "/@:?#\\[] %";
    return std::none_of(host.begin(), host.end(), [&](char c) {
        return IsAsciiControl(c) || kChangesTheUrl.find(c) != std::string_view::npos;
    });
}

std::string EscapePathSegment(std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
        }
    }
    return escaped;
}

std::optional<std::string> DirectoryOfPwdReply(std::string_view reply) {
    if (FtpReplyCode(reply) != 257) {
        return std::nullopt;
    }
    size_t at = reply.find('"');
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string directory;
    for (++at; at < reply.size(); ++at) {
        if (reply[at] == '"') {
            if (at + 1 < reply.size() && reply[at + 1] == '"') {
                directory += '"';  // a doubled quote stands for one
                ++at;
                continue;
            }
            return directory;
        }
        directory += reply[at];
    }
    return std::nullopt;
}

int FtpReplyCode(std::string_view line) {
    if (line.size() < 4 || (line[3] != ' ' && line[3] != '-') ||
        !std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

std::optional<uint64_t> SizeOfSizeReply(std::string_view reply) {
    if (FtpReplyCode(reply) != 213) {
        return std::nullopt;
    }
    const std::string_view digits = reply.substr(4, reply.find_first_of("\r\n") - 4);
    uint64_t size = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return size;
}

}  // namespace quindle::curl
