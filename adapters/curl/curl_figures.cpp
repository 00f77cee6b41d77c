// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_figures.h"

namespace quindle::curl {

namespace {

std::optional<double> Seconds(CURL* easy, CURLINFO info) {
    curl_off_t microseconds = 0;
    if (!easy || curl_easy_getinfo(easy, info, &microseconds) != CURLE_OK || microseconds <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(microseconds) / 1e6;
}

}  // namespace

ConnectionFigures FiguresOf(CURL* easy, std::optional<double> replySeconds) {
    char* address = nullptr;
    if (!easy || curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &address) != CURLE_OK || !address ||
        *address == '\0') {
        return {};
    }
    return {Seconds(easy, CURLINFO_CONNECT_TIME_T), replySeconds, address};
}

std::optional<double> FirstByteSeconds(CURL* easy) {
    return Seconds(easy, CURLINFO_STARTTRANSFER_TIME_T);
}

}  // namespace quindle::curl
