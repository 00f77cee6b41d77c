// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

#include <string_view>

#include "base/user_text.h"

namespace quindle::curl {

// What is known of a failed request.
struct FailureFacts {
    CURLcode code = CURLE_OK;
    std::string_view errorText;  // curl's error buffer
    // OpenSSL's verdict on the server's certificate (X509_V_*, CURLINFO_SSL_VERIFYRESULT);
    // 0 when it was not checked or passed.
    long certificateVerdict = 0;
    // The server's reply that refused the request ("530 Login incorrect."), where the
    // protocol has such replies; empty when none came.
    std::string_view refusal;
};

// Why a request failed, as a sentence for the user ("The server refused the login:
// %1"), the server's words, names and addresses kept as values. Names the address
// curl could not reach, which is the proxy's when a proxy is in the way.
UserText FailureReasonOf(const FailureFacts& facts);

// The reason of a request whose wait was given up before curl ended it.
UserText NoAnswerInTime();

// The reply line as it can be shown: without its line end and control characters,
// and cut short when a server sends more than anyone reads.
std::string ShownReply(std::string_view line);

// An HTTP status line's code and reason as they can be shown, without the version:
// "HTTP/1.1 413 Request Entity Too Large\r\n" gives "413 Request Entity Too Large".
std::string ShownStatus(std::string_view statusLine);

// A server that says it is too busy to serve us (503, 429) has measured nothing: its
// answer is no file to time and no place for an upload.
bool IsBusyStatus(int code);
// "The server is busy: 503 Service Unavailable."; shownStatus as ShownStatus gives it.
UserText BusyReason(const std::string& shownStatus);

}  // namespace quindle::curl
