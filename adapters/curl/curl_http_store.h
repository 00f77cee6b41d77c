// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "adapters/curl/curl_transfer.h"

namespace quindle::curl {

// Files PUT (or POSTed) to an HTTP or HTTPS address: the server's 2xx answer confirms
// a file, and a PUT file is deleted again with DELETE. Nothing goes over the network
// before the first store. The login, where one is given, goes only over HTTPS in the
// clear (Basic); over plain HTTP only as a digest, never the password itself.
std::unique_ptr<StoreConnection> ConnectCurlHttpStore(SessionContext& session,
                                                      const StoreLogin& login);

}  // namespace quindle::curl
