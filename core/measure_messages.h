#pragma once

#include <string>

#include "core/globals.h"
#include "platform/notifier.h"

namespace quindle {

// The name both tests give the internet client.
inline constexpr const char* kAgentName = "TestApp";

// A failure before the transfer starts, in a plain box. After a Stop click the
// user has already been told the test was cancelled, so nothing more is shown.
inline void ReportFailure(Notifier& notifier, const std::string& text) {
    if (!CancelTest) {
        notifier.ShowMessage(BoxKind::Plain, text);
    }
}

}  // namespace quindle
