// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "base/user_text.h"
#include "core/run_controller.h"

namespace quindle {

// The desktop notice of a finished run.
struct RunNotice {
    std::string summary;
    std::string body;  // one line per direction performed
};

// "Speed test complete" with each performed direction's rates as the window shows
// them, or the message of a direction that measured nothing; "Speed test
// cancelled" for a stopped run. In the language that language gives.
RunNotice RunNoticeOf(const RunOutcome& run, const TextLanguage& language = InEnglish);

}  // namespace quindle
