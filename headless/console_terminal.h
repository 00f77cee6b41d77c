// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "platform/notifier.h"

namespace quindle {

// Standard error as the front end without a window uses it: one live progress
// line, redrawn in place, when it is a terminal; and the boxes' texts, each on a
// line of its own as "quindle: <text> (<cause>)", wherever it goes.
class ConsoleTerminal {
  public:
    // live: whether stderr is a terminal (only then is progress drawn).
    explicit ConsoleTerminal(bool live);

    bool Live() const { return live_; }
    // Replaces the progress line; nothing when not live.
    void DrawProgress(const std::string& line);
    // Removes the progress line, so what follows starts on a clean line.
    void ClearProgress();
    // "quindle: <text>" on a line of its own.
    void Message(const std::string& text);

  private:
    void Write(const std::string& bytes);

    bool live_;
    bool drawn_ = false;
};

// The boxes as messages on standard error; beeps make no sound.
class ConsoleNotifier final : public Notifier {
  public:
    explicit ConsoleNotifier(ConsoleTerminal& terminal) : terminal_(terminal) {}
    void Beep(BeepKind) override {}
    // The box's text with its cause after it.
    void ShowMessage(BoxKind, const UserText& text, const UserText& detail) override;

  private:
    ConsoleTerminal& terminal_;
};

}  // namespace quindle
