// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <exception>
#include <string>

#include "platform/notifier.h"

namespace quindle {

// The application's general error handler: an error box captioned with the
// application title whose text is the error's message with a closing full stop (the
// message is made where the error is raised, already in words).
inline void ReportApplicationError(Notifier& notifier, const std::exception& error) {
    notifier.ShowMessage(BoxKind::Error, {"%1.", {error.what()}}, {});
}

}  // namespace quindle
