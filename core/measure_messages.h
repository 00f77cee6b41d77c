// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "base/user_text.h"
#include "core/stop_request.h"
#include "platform/notifier.h"

namespace quindle {

inline constexpr const char* kNoInternetText = QUINDLE_TEXT("Unable to connect to the internet");

// A failure before the transfer starts, in a plain box, with the cause the client
// named under it. After a Stop click the user has already been told the test was
// cancelled, so nothing more is shown.
inline void ReportFailure(Notifier& notifier, const StopRequest& stop, const UserText& text,
                          const UserText& cause) {
    if (!stop.Requested()) {
        notifier.ShowMessage(BoxKind::Plain, text, cause);
    }
}

// A message with its cause on one line, where there is no box to hold the cause
// under it: "Unable to locate download file. (Nothing accepted the connection at
// 127.0.0.1 port 1.)".
inline std::string WithCause(const std::string& message, const std::string& cause) {
    return cause.empty() ? message : message + " (" + cause + ")";
}

}  // namespace quindle
