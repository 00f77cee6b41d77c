// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adapters/curl/curl_transfer.h"
#include "adapters/curl/ftp_text.h"

namespace quindle::curl {

// A store connection that logs in before it is handed out (FTP, FTPS, SFTP); null,
// with the session told why, when the host is not a plain name or address, no port
// is given, or the login fails.
template <typename Connection>
std::unique_ptr<StoreConnection> LoggedIn(SessionContext& session, const StoreLogin& login) {
    if (!IsPlainHost(login.host) || login.port == 0) {
        session.lastFailure = {login.port == 0
                                   ? QUINDLE_TEXT("No port is given.")
                                   : QUINDLE_TEXT("The host is not a plain name or address."),
                               {}};
        return nullptr;
    }
    auto connection = std::make_unique<Connection>(session, login);
    if (!connection->LogIn()) {
        session.lastFailure = connection->FailureReason();
        return nullptr;
    }
    return connection;
}

// count store connections whose logins go out together and are awaited together
// (InternetSession::ConnectStores): each null where LoggedIn would give null, the
// session told why of the first such. A Connection has BeginLogIn and FinishLogIn.
template <typename Connection>
std::vector<std::unique_ptr<StoreConnection>> LoggedInTogether(SessionContext& session,
                                                               const StoreLogin& login,
                                                               size_t count) {
    std::vector<std::unique_ptr<StoreConnection>> connections(count);
    if (count == 0 || !IsPlainHost(login.host) || login.port == 0) {
        if (count > 0) {
            connections.front() = LoggedIn<Connection>(session, login);  // says why
        }
        return connections;
    }
    std::vector<std::unique_ptr<Connection>> started;
    std::vector<bool> begun;
    for (size_t i = 0; i < count; ++i) {
        started.push_back(std::make_unique<Connection>(session, login));
        begun.push_back(started.back()->BeginLogIn());
    }
    // While the first is awaited the others go on, on the same multi handle.
    UserText firstFailure;
    for (size_t i = 0; i < count; ++i) {
        if (begun[i] && started[i]->FinishLogIn()) {
            connections[i] = std::move(started[i]);
        } else if (firstFailure.empty()) {
            firstFailure = started[i]->FailureReason();
        }
    }
    if (!firstFailure.empty()) {
        session.lastFailure = firstFailure;
    }
    return connections;
}

}  // namespace quindle::curl
