// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <vector>

#include "adapters/curl/curl_transfer.h"

namespace quindle::curl {

// Logs in to the SSH server for SFTP: the server's host key must be the one the
// user's ~/.ssh/known_hosts holds for it; the user is logged in with the user's own
// key (~/.ssh/id_rsa, the password as its passphrase) or the password. Null when the
// host is not a plain host name, or the server cannot be reached, is not known, or
// refuses the login.
std::unique_ptr<StoreConnection> ConnectCurlSftp(SessionContext& session, const StoreLogin& login);
// Several at once (InternetSession::ConnectStores).
std::vector<std::unique_ptr<StoreConnection>> ConnectCurlSftpTogether(SessionContext& session,
                                                                      const StoreLogin& login,
                                                                      size_t count);

}  // namespace quindle::curl
