// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include "adapters/curl/curl_transfer.h"
#include "adapters/curl/ftp_text.h"

namespace quindle::curl {

// A store connection that logs in before it is handed out (FTP, FTPS, SFTP); null,
// with the session told why, when the host is not a plain name or address, no port
// is given, or the login fails.
template <typename Connection>
std::unique_ptr<StoreConnection> LoggedIn(SessionContext& session, const StoreLogin& login) {
    if (!IsPlainHost(login.host) || login.port == 0) {
        session.lastFailure =
            login.port == 0 ? "No port is given." : "The host is not a plain name or address.";
        return nullptr;
    }
    auto connection = std::make_unique<Connection>(session, login);
    if (!connection->LogIn()) {
        session.lastFailure = connection->FailureReason();
        return nullptr;
    }
    return connection;
}

}  // namespace quindle::curl
