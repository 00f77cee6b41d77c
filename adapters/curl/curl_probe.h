// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

#include "adapters/curl/curl_transfer.h"

namespace quindle::curl {

// Starts a probe of the server of address on the session's multi handle
// (InternetSession::StartProbe); null when the address is not one it can probe.
std::unique_ptr<LatencyProbe> StartCurlProbe(SessionContext& session, const std::string& address);

}  // namespace quindle::curl
