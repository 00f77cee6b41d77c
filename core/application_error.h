// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <exception>
#include <string>

#include "core/settings_file.h"
#include "platform/notifier.h"

namespace quindle {

// The application's general error handler: an error box captioned with the
// application title whose text is the error's message with a closing full stop (the
// message is made where the error is raised, already in words).
inline void ReportApplicationError(Notifier& notifier, const std::exception& error) {
    // The settings write, the one error the program raises itself, in the user's language.
    if (const auto* write = dynamic_cast<const SettingsWriteError*>(&error)) {
        notifier.ShowMessage(BoxKind::Error,
                             {QUINDLE_TEXT("Unable to write to %1."), {write->Path()}}, {});
        return;
    }
    notifier.ShowMessage(BoxKind::Error, {"%1.", {error.what()}}, {});
}

}  // namespace quindle
