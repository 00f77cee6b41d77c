#pragma once

#include <memory>
#include <string>

#include "adapters/curl/curl_transfer.h"

namespace quindle::curl {

// Fetches url (http, https or ftp; redirects only to http and https) until its
// headers have come; null when it cannot be opened.
std::unique_ptr<UrlHandle> OpenCurlUrl(SessionContext& session, const std::string& url);

}  // namespace quindle::curl
