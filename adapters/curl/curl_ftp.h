// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <vector>

#include "adapters/curl/curl_transfer.h"

namespace quindle::curl {

// Logs in to the FTP server; null when the host is not a plain host name, the
// server cannot be reached, or it refuses the login.
std::unique_ptr<StoreConnection> ConnectCurlFtp(SessionContext& session, const StoreLogin& login);
// Several at once (InternetSession::ConnectStores).
std::vector<std::unique_ptr<StoreConnection>> ConnectCurlFtpTogether(SessionContext& session,
                                                                     const StoreLogin& login,
                                                                     size_t count);

}  // namespace quindle::curl
