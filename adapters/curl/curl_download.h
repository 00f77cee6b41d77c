// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

#include "adapters/curl/curl_transfer.h"

namespace quindle::curl {

// Fetches url (http, https or ftp; redirects only to http and https) until its
// headers have come; null when it cannot be opened.
std::unique_ptr<UrlHandle> OpenCurlUrl(SessionContext& session, const std::string& url);
// Sends the request for url and returns at once (InternetSession::StartUrl).
std::unique_ptr<UrlHandle> StartCurlUrl(SessionContext& session, const std::string& url);

}  // namespace quindle::curl
