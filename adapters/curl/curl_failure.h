// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>

namespace quindle::curl {

// Why a request failed, as a sentence for the user ("The server's certificate is not
// trusted: self-signed certificate."), from curl's code and its error text. Names the
// address curl could not reach, which is the proxy's when a proxy is in the way.
std::string FailureReasonOf(CURLcode code, std::string_view errorText);

// The reason of a request whose wait was given up before curl ended it.
inline constexpr const char* kNoAnswerInTime = "The server did not answer in time.";

}  // namespace quindle::curl
