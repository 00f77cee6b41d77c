// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <memory>

#include "base/user_text.h"

namespace quindle {

class Notifier;

// The application object with the general error handler: an exception that reaches
// the event loop is shown in the error box instead of ending the program.
class QuindleApplication final : public QApplication {
    Q_OBJECT

  public:
    QuindleApplication(int& argc, char** argv);

    // Makes the application object. When no display can be opened, Qt would print
    // its plugin diagnostics and abort; instead this prints kNoDisplayMessage on
    // stderr and ends the program with status 2.
    static std::unique_ptr<QuindleApplication> Start(int& argc, char** argv);

    // Boxes go to this notifier while it is set; without one the error is dropped.
    void SetErrorNotifier(Notifier* notifier) { notifier_ = notifier; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    Notifier* notifier_ = nullptr;
};

inline constexpr const char* kNoDisplayMessage = QUINDLE_TEXT(
    "quindle: no display was found (DISPLAY or WAYLAND_DISPLAY); "
    "quindle --run runs the tests without a window");

}  // namespace quindle
