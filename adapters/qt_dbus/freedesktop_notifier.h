// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <string>

#include "platform/desktop_notifier.h"

namespace quindle {

// Sends each notice to org.freedesktop.Notifications on the session bus and
// never waits for the answer. Without a session bus, or with no notification
// server on it, the notices go nowhere: no server is started for them.
class FreedesktopNotifier final : public DesktopNotifier {
  public:
    // Connects to the session bus (if there is one) once, here; a QCoreApplication
    // must exist before and for as long as this.
    FreedesktopNotifier();
    void Notify(const std::string& summary, const std::string& body) override;

  private:
    QDBusConnection bus_;
};

}  // namespace quindle
