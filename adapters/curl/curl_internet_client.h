// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/internet_client.h"

namespace quindle {

// The internet client over libcurl's multi interface: pull-style reads of the body,
// push-style passive binary FTP stores, the proxy settings of the environment, and
// waits in short slices that ask KeepWaiting between them.
class CurlInternetClient final : public InternetClient {
  public:
    CurlInternetClient();
    ~CurlInternetClient() override;

    std::unique_ptr<InternetSession> OpenSession(const std::string& agent,
                                                 KeepWaiting keepWaiting) override;
    void UsePath(const NetworkPath& path) override { path_ = path; }
    std::optional<UserText> PathProblem(const NetworkPath& path) const override;

  private:
    NetworkPath path_;
};

}  // namespace quindle
