// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>

#include "adapters/curl/curl_transfer.h"

namespace quindle::curl {

// How many redirects a request for an address follows.
inline constexpr long kMaxRedirects = 10;

// curl's global state, started once per process before the first handle, on whichever
// thread gets there first; it lives until exit. False when curl could not start.
bool CurlGlobalInitDone();

// The address as a browser fetches what was typed: blanks around it dropped, and
// spaces in its path, query or fragment percent-encoded (curl refuses them).
std::string WithSpacesEncoded(std::string_view typed);

// The certificate authorities to trust: the system's, or the file that SSL_CERT_FILE
// names instead, as OpenSSL's own programs take it.
bool SetCertificateAuthorities(CURL* easy);

// The request headers that keep caches between us and the server out of the answer.
Slist NoCacheHeaders();

// The code of an HTTP status line ("HTTP/1.1 413 Request Entity Too Large" gives 413),
// or 0 when it has none.
int HttpStatusCode(std::string_view statusLine);

}  // namespace quindle::curl
