// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

#include <optional>

#include "platform/internet_client.h"

namespace quindle::curl {

// What curl knows of the connection of the request on easy: the time to the TCP
// connection, the address connected to, and replySeconds as the caller timed it
// (the first byte of a body, the reply to a login), what the connection spoke and
// our end's port. Nothing when nothing connected.
ConnectionFigures FiguresOf(CURL* easy, std::optional<double> replySeconds);

// curl's time to the first byte of the body, when it has come.
std::optional<double> FirstByteSeconds(CURL* easy);

}  // namespace quindle::curl
