// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/user_text.h"

namespace quindle {

enum class BeepKind {
    Default,      // a refused key press
    Exclamation,  // before a warning
    Asterisk,     // before a notice
};

enum class BoxKind {
    Plain,        // captioned with the application title
    Warning,      // captioned "Warning"
    Information,  // captioned "Information"
    Error,        // error icon, captioned with the application title
};

// Modal message boxes with one OK button, centred on the screen, and the system's
// sounds. ShowMessage returns when the user has closed the box. text is the box's
// own message ("Unable to connect to %1"); detail, under it, says what caused it
// ("The server refused the login: %1"), and is empty when nothing is known.
class Notifier {
  public:
    virtual ~Notifier() = default;
    virtual void Beep(BeepKind kind) = 0;
    virtual void ShowMessage(BoxKind kind, const UserText& text, const UserText& detail) = 0;
};

}  // namespace quindle
