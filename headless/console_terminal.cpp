// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless/console_terminal.h"

#include <unistd.h>

#include "adapters/qt_core/translated_text.h"
#include "base/file_io.h"
#include "core/measure_messages.h"

namespace quindle {

namespace {

// Back to the line's start and erase to its end.
constexpr char kEraseLine[] = "\r\033[K";

}  // namespace

ConsoleTerminal::ConsoleTerminal(bool live) : live_(live) {}

void ConsoleTerminal::DrawProgress(const std::string& line) {
    if (!live_) {
        return;
    }
    Write(kEraseLine + line);
    drawn_ = true;
}

void ConsoleTerminal::ClearProgress() {
    if (drawn_) {
        Write(kEraseLine);
        drawn_ = false;
    }
}

void ConsoleTerminal::Message(const std::string& text) {
    ClearProgress();
    Write("quindle: " + text + "\n");
}

void ConsoleNotifier::ShowMessage(BoxKind, const UserText& text, const UserText& detail) {
    terminal_.Message(WithCause(Translated(text).toStdString(), Translated(detail).toStdString()));
}

void ConsoleTerminal::Write(const std::string& bytes) {
    WriteAll(STDERR_FILENO, bytes);
}

}  // namespace quindle
