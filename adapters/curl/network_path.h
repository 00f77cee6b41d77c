// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

#include <optional>

#include "base/user_text.h"
#include "platform/internet_client.h"

namespace quindle::curl {

// The handle's connections leave by the path: its interface or local address, and
// its family. False when curl refuses the options.
bool SetPath(CURL* easy, const NetworkPath& path);

// Why the path cannot be taken, or nothing: an interface or a local address this
// machine does not have, or one without an address of the family asked for.
std::optional<UserText> PathProblemOf(const NetworkPath& path);

}  // namespace quindle::curl
