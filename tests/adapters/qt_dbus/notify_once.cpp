// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Sends one notice as the window does: notify_once SUMMARY BODY, with whatever
// session bus the environment names. Exits 0 once the notice has left, or at once
// where there is no bus.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

#include "adapters/qt_dbus/freedesktop_notifier.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    QCoreApplication application(argc, argv);
    quindle::FreedesktopNotifier notifier;
    // As in the window, where a run lies between the start and the notice, the
    // server's capabilities have had time to come back (none come from a server
    // that does not answer).
    QTimer::singleShot(300, &application, &QCoreApplication::quit);
    QCoreApplication::exec();
    notifier.Notify(argv[1], argv[2]);
    // Messages leave a connection in order: once the bus has answered a ping sent
    // after the notice, the notice is on the bus, and this process may end.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus.Peer"),
                                                QStringLiteral("Ping")),
                 QDBus::Block, 5000);
    }
    return 0;
}
