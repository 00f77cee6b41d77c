// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/upload_address.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/ascii_text.h"
#include "core/url_text.h"

namespace quindle {

namespace {

const StoreProtocolFacts* SchemeOf(const std::string& url) {
    const size_t colon = url.find("://");
    return colon == std::string::npos ? nullptr
                                      : FactsOfScheme(std::string_view(url).substr(0, colon));
}

// The port after the host ("host:2121", "[::1]:2121"); the scheme's own when none is
// given; nothing when it is not a port number.
std::optional<uint16_t> PortOf(const std::string& hostPort, uint16_t fallback) {
    const size_t bracket = hostPort.rfind(']');
    const size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket)) {
        return fallback;
    }
    const std::string digits = hostPort.substr(colon + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value == 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

}  // namespace

bool TakeLoginFromUploadUrl(TestSettingsRecord& settings) {
    const UserPart login = UserPartOf(settings.UploadURL);
    const std::string address = WithoutUserPart(settings.UploadURL);
    if (address == settings.UploadURL) {
        return false;
    }
    if (!login.user.empty()) {
        settings.FTPUser = login.user;
    }
    if (!login.password.empty()) {
        settings.FTPPass = login.password;
    }
    settings.UploadURL = address;
    return true;
}

std::optional<UploadAddress> ParseUploadAddress(const std::string& url) {
    const StoreProtocolFacts* scheme = SchemeOf(url);
    if (!scheme || HasControlCharacters(url)) {
        return std::nullopt;
    }
    const std::string address = WithoutUserPart(url);
    const size_t begin = address.find("://") + 3;
    const size_t end = std::min(address.find_first_of("/?#", begin), address.size());
    const std::string hostPort = address.substr(begin, end - begin);
    UploadAddress upload;
    upload.protocol = scheme->protocol;
    upload.host = HostInUrl(HostOf(address));
    const std::optional<uint16_t> port = PortOf(hostPort, scheme->defaultPort);
    if (upload.host.empty() || !port) {
        return std::nullopt;
    }
    upload.port = *port;
    const size_t fragment = address.find('#', end);
    const std::string withoutFragment = address.substr(0, fragment);
    if (scheme->family == StoreFamily::Http) {
        upload.address = withoutFragment;
        upload.post =
            fragment != std::string::npos &&
            EqualsIgnoringAsciiCase(std::string_view(address).substr(fragment + 1), "post");
        return upload;
    }
    std::string folder =
        PercentDecoded(withoutFragment.substr(end, withoutFragment.find('?', end) - end));
    // An FTP address's path is relative to the login folder; an SFTP path is absolute
    // ("/~/" is the user's home).
    if (scheme->family != StoreFamily::Ssh && folder.starts_with('/')) {
        folder.erase(0, 1);
    }
    upload.folder = folder;
    return upload;
}

}  // namespace quindle
