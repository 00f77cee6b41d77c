// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/close_on_signal.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "adapters/posix/stop_signals.h"

namespace quindle {

namespace {

// Each modal box or dialog returns from its own loop once closed; a widget that
// refuses to close is left, so the loop is bounded.
void CloseModalWidgets() {
    for (int attempt = 0; attempt < 8; ++attempt) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->close()) {
            return;
        }
    }
}

}  // namespace

void CloseOnStopSignals(StopSignals& stopSignals, QWidget& window) {
    if (stopSignals.ReadFd() < 0) {
        return;
    }
    auto* listener = new QSocketNotifier(stopSignals.ReadFd(), QSocketNotifier::Read, &window);
    QObject::connect(listener, &QSocketNotifier::activated, &window, [&stopSignals, &window] {
        if (stopSignals.Take() == 0) {
            return;
        }
        CloseModalWidgets();
        window.close();
    });
}

}  // namespace quindle
