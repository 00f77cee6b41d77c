// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/url_text.h"

namespace quindle {

namespace {

// Where the host part of an address starts and ends: after "scheme://", or from the
// start of an address typed without a scheme (curl fetches "me:pw@host/f" too), and
// where its user part ends (the last '@' within it), if it has one.
struct Authority {
    size_t begin = 0;
    size_t end = 0;
    size_t at = std::string::npos;
};

Authority AuthorityOf(const std::string& url) {
    const size_t scheme = url.find("://");
    Authority authority;
    authority.begin = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find_first_of("/?#", authority.begin);
    authority.end = end == std::string::npos ? url.size() : end;
    if (authority.end > authority.begin) {
        const size_t at = url.rfind('@', authority.end - 1);
        if (at != std::string::npos && at >= authority.begin) {
            authority.at = at;
        }
    }
    return authority;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string WithoutPassword(const std::string& url) {
    const Authority authority = AuthorityOf(url);
    if (authority.at == std::string::npos) {
        return url;
    }
    const size_t colon = url.find(':', authority.begin);
    if (colon == std::string::npos || colon > authority.at) {
        return url;
    }
    return url.substr(0, colon) + url.substr(authority.at);
}

std::string WithoutUserPart(const std::string& url) {
    const Authority authority = AuthorityOf(url);
    if (authority.at == std::string::npos) {
        return url;
    }
    return url.substr(0, authority.begin) + url.substr(authority.at + 1);
}

UserPart UserPartOf(const std::string& url) {
    const Authority authority = AuthorityOf(url);
    if (authority.at == std::string::npos) {
        return {};
    }
    const std::string userPart = url.substr(authority.begin, authority.at - authority.begin);
    const size_t colon = userPart.find(':');
    if (colon == std::string::npos) {
        return {PercentDecoded(userPart), {}};
    }
    return {PercentDecoded(userPart.substr(0, colon)), PercentDecoded(userPart.substr(colon + 1))};
}

std::string HostOf(const std::string& url) {
    const Authority authority = AuthorityOf(url);
    const size_t hostBegin = authority.at == std::string::npos ? authority.begin : authority.at + 1;
    const std::string host = url.substr(hostBegin, authority.end - hostBegin);
    if (host.starts_with("[")) {
        return host.substr(1, host.find(']') - 1);
    }
    return host.substr(0, host.find(':'));
}

std::string HostInUrl(const std::string& host) {
    return host.find(':') != std::string::npos && !host.starts_with('[') ? "[" + host + "]" : host;
}

}  // namespace quindle
