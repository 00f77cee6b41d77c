// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

#include "platform/notifier.h"

class QMessageBox;

namespace quindle {

class CanberraSound;

// Message boxes as modal QMessageBoxes and beeps as the desktop's event sounds.
class QtNotifier final : public Notifier {
  public:
    QtNotifier();
    ~QtNotifier() override;
    QtNotifier(const QtNotifier&) = delete;
    QtNotifier& operator=(const QtNotifier&) = delete;

    void Beep(BeepKind kind) override;
    // The text in the user's language as the box's message, its cause under it.
    void ShowMessage(BoxKind kind, const UserText& text, const UserText& detail) override;

    // Test seam: while an observer is set, every box is handed to it once it is on
    // screen, inside its modal loop; a box the observer leaves open is then closed,
    // so a test never waits on a user. An empty function removes the observer.
    using BoxObserver = std::function<void(QMessageBox&)>;
    static void SetBoxObserver(BoxObserver observer);

  private:
    std::unique_ptr<CanberraSound> sound_;
};

}  // namespace quindle
