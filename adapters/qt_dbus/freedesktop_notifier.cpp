// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_dbus/freedesktop_notifier.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace quindle {

namespace {

// The program as the desktop knows it: its name, its icon in the icon theme and
// the id of its desktop entry (the one dist/ installs), by which a notification
// area groups and configures its notices.
constexpr char kApplicationName[] = "Quindle";
constexpr char kIconName[] = "quindle";
constexpr char kDesktopEntry[] = "io.github.quindle.quindle";
constexpr uint kReplacesNone = 0;
constexpr int kServerDefaultExpiry = -1;

}  // namespace

FreedesktopNotifier::FreedesktopNotifier() : bus_(QDBusConnection::sessionBus()) {}

void FreedesktopNotifier::Notify(const std::string& summary, const std::string& body) {
    if (!bus_.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Only a server already running gets it: one that is installed but not
    // running is a program the user's desktop does not use, and the bus is not
    // to start it for a notice.
    call.setAutoStartService(false);
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopEntry)}};
    call << QString::fromLatin1(kApplicationName) << kReplacesNone << QString::fromLatin1(kIconName)
         << QString::fromStdString(summary) << QString::fromStdString(body) << QStringList()
         << hints << kServerDefaultExpiry;
    // Queued for the bus's own thread; the reply, the notice's id, is not needed.
    bus_.send(call);
}

}  // namespace quindle
