// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_setup.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace quindle::curl {

bool CurlGlobalInitDone() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return done;
}

std::string WithSpacesEncoded(std::string_view typed) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = typed.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    typed = typed.substr(first, typed.find_last_not_of(kBlanks) - first + 1);
    const size_t scheme = typed.find("://");
    const size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
    const size_t path = std::min(typed.find_first_of("/?#", authority), typed.size());
    std::string url(typed.substr(0, path));
    for (const char c : typed.substr(path)) {
        url += c == ' ' ? std::string_view("%20") : std::string_view(&c, 1);
    }
    return url;
}

bool SetCertificateAuthorities(CURL* easy) {
    const char* file = std::getenv("SSL_CERT_FILE");
    return !file || *file == '\0' || curl_easy_setopt(easy, CURLOPT_CAINFO, file) == CURLE_OK;
}

Slist NoCacheHeaders() {
    return MakeSlist({"Cache-Control: no-cache", "Pragma: no-cache"});
}

int HttpStatusCode(std::string_view statusLine) {
    const size_t space = statusLine.find(' ');
    int code = 0;
    if (space != std::string_view::npos) {
        std::from_chars(statusLine.data() + space + 1, statusLine.data() + statusLine.size(), code);
    }
    return code;
}

}  // namespace quindle::curl
