// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <string>

#include "platform/desktop_notifier.h"

namespace quindle {

// Sends each notice to org.freedesktop.Notifications on the session bus and
// never waits for the answer. A server that the bus starts on demand (as some
// desktops run theirs) is started by the bus; without a session bus, or with no
// notification server at all, the notices go nowhere.
class FreedesktopNotifier final : public DesktopNotifier {
  public:
    // Connects to the session bus (if there is one) once, here; a QCoreApplication
    // must exist before and for as long as this.
    FreedesktopNotifier();
    void Notify(const std::string& summary, const std::string& body) override;

  private:
    // Whether the server reads the body as markup, by the capabilities it was asked
    // for at the start (a run lasts long enough for the answer); until it has
    // answered, the body goes as plain text.
    bool BodyIsMarkup() const;

    QDBusConnection bus_;
    QDBusPendingCall capabilities_;
};

}  // namespace quindle
