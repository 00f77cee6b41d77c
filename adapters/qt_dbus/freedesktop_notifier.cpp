// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_dbus/freedesktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingReply>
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

QDBusMessage CallOfTheServer(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier()
    : bus_(QDBusConnection::sessionBus()),
      capabilities_(QDBusPendingCall::fromCompletedCall(QDBusMessage())) {
    if (bus_.isConnected()) {
        capabilities_ = bus_.asyncCall(CallOfTheServer(QStringLiteral("GetCapabilities")));
    }
}

bool FreedesktopNotifier::BodyIsMarkup() const {
    if (!capabilities_.isFinished() || capabilities_.isError()) {
        return false;
    }
    const QList<QVariant> answer = capabilities_.reply().arguments();
    return !answer.isEmpty() &&
           answer.first().toStringList().contains(QStringLiteral("body-markup"));
}

void FreedesktopNotifier::Notify(const std::string& summary, const std::string& body) {
    if (!bus_.isConnected()) {
        return;
    }
    QDBusMessage call = CallOfTheServer(QStringLiteral("Notify"));
    // A message or an address may hold "<" or "&", which a server that reads markup
    // would take as its own.
    QString text = QString::fromStdString(body);
    if (BodyIsMarkup()) {
        text = text.toHtmlEscaped();
    }
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopEntry)}};
    call << QString::fromLatin1(kApplicationName) << kReplacesNone << QString::fromLatin1(kIconName)
         << QString::fromStdString(summary) << text << QStringList() << hints
         << kServerDefaultExpiry;
    // Queued for the bus's own thread; the reply, the notice's id, is not needed.
    bus_.send(call);
}

}  // namespace quindle
