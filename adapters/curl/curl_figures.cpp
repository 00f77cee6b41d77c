// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_figures.h"

#include <string>
#include <string_view>

#include "base/ascii_text.h"

namespace quindle::curl {

namespace {

std::optional<double> Seconds(CURL* easy, CURLINFO info) {
    curl_off_t microseconds = 0;
    if (!easy || curl_easy_getinfo(easy, info, &microseconds) != CURLE_OK || microseconds <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(microseconds) / 1e6;
}

// The HTTP version of the last answer as ALPN names it; empty before an answer.
std::string HttpProtocolOf(CURL* easy) {
    long version = 0;
    if (curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version) != CURLE_OK) {
        return {};
    }
    switch (version) {
        case CURL_HTTP_VERSION_1_0:
            return "http/1.0";
        case CURL_HTTP_VERSION_1_1:
            return "http/1.1";
        case CURL_HTTP_VERSION_2_0:
            return "h2";
        case CURL_HTTP_VERSION_3:
            return "h3";
        default:
            return {};
    }
}

std::string ProtocolOf(CURL* easy) {
    char* scheme = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme) != CURLE_OK || !scheme) {
        return {};
    }
    const std::string_view name(scheme);
    if (EqualsIgnoringAsciiCase(name, "http") || EqualsIgnoringAsciiCase(name, "https")) {
        return HttpProtocolOf(easy);
    }
    // FTP with TLS is explicit (AUTH TLS) on an ftp:// address: its caller says so.
    std::string lower(name);
    for (char& c : lower) {
        c = LowerAscii(c);
    }
    return lower;
}

}  // namespace

ConnectionFigures FiguresOf(CURL* easy, std::optional<double> replySeconds) {
    char* address = nullptr;
    if (!easy || curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &address) != CURLE_OK || !address ||
        *address == '\0') {
        return {};
    }
    long localPort = 0;
    if (curl_easy_getinfo(easy, CURLINFO_LOCAL_PORT, &localPort) != CURLE_OK || localPort < 0 ||
        localPort > 65535) {
        localPort = 0;
    }
    char* localAddress = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_LOCAL_IP, &localAddress) != CURLE_OK || !localAddress) {
        localAddress = nullptr;
    }
    return {Seconds(easy, CURLINFO_CONNECT_TIME_T),
            replySeconds,
            address,
            ProtocolOf(easy),
            static_cast<uint16_t>(localPort),
            localAddress ? localAddress : ""};
}

std::optional<double> FirstByteSeconds(CURL* easy) {
    return Seconds(easy, CURLINFO_STARTTRANSFER_TIME_T);
}

}  // namespace quindle::curl
