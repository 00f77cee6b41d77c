// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "core/stop_request.h"
#include "platform/notifier.h"

namespace quindle {

// A failure before the transfer starts, in a plain box. After a Stop click the
// user has already been told the test was cancelled, so nothing more is shown.
inline void ReportFailure(Notifier& notifier, const StopRequest& stop, const std::string& text) {
    if (!stop.Requested()) {
        notifier.ShowMessage(BoxKind::Plain, text);
    }
}

// A message and, after it, the cause the client named, where it named one.
inline std::string WithReason(const std::string& message, const std::string& reason) {
    if (reason.empty()) {
        return message;
    }
    return message + (message.ends_with('.') ? " " : ". ") + reason;
}

}  // namespace quindle
