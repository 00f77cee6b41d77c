// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/content_length.h"

#include "adapters/curl/curl_setup.h"
#include "adapters/curl/curl_transfer.h"
#include "base/agent_name.h"

namespace quindle {

std::optional<uint64_t> FetchContentLength(const std::string& url,
                                           std::chrono::milliseconds timeout,
                                           std::stop_token abandon) {
    if (!curl::CurlGlobalInitDone()) {
        return std::nullopt;
    }
    // The transfer waits in short slices and asks between them, so an abandoned or
    // overdue request ends within a slice, a name lookup still running included.
    const auto giveUpAt = std::chrono::steady_clock::now() + timeout;
    curl::SessionContext session{
        {},
        curl::MultiPtr(curl_multi_init()),
        kAgentName,
        [&] { return !abandon.stop_requested() && std::chrono::steady_clock::now() < giveUpAt; },
        {}};
    const curl::Slist headers = curl::NoCacheHeaders();
    if (!session.multi || !headers) {
        return std::nullopt;
    }
    curl::CurlTransfer transfer(session);
    CURL* easy = transfer.Easy();
    const std::string address = curl::WithSpacesEncoded(url);
    const bool configured =
        easy && curl_easy_setopt(easy, CURLOPT_URL, address.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK &&
        curl::SetCertificateAuthorities(easy) &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, curl::kMaxRedirects) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kAgentName) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
    if (!configured || !transfer.Begin() || !transfer.RunToEnd()) {
        return std::nullopt;
    }
    long status = 0;
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
        status / 100 != 2 || length < 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(length);
}

}  // namespace quindle
