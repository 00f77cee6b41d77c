// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stop signal with a box standing open: the real handler, pipe and event-loop
// listener in this process. The box is closed (as its OK would), then the window,
// which saves its position.

#include "ui/close_on_signal.h"

#include <signal.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <chrono>

#include "adapters/posix/stop_signals.h"
#include "tests/support/files.h"
#include "tests/support/main_window_fixture.h"

namespace quindle::test {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(MainWindowTest, ASignalClosesTheOpenBoxAndThenTheWindow) {
    WriteSettings("[Misc]\nMaxTestTime=2\n");
    OpenWindow().show();
    StopSignals stopSignals;
    CloseOnStopSignals(stopSignals, *window);

    bool boxReturned = false;
    const auto start = Clock::now();
    QTimer::singleShot(0, window.get(), [&] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                        QStringLiteral("A box the user has not answered."), QMessageBox::Ok,
                        window.get());
        QTimer::singleShot(50, &box, [] { ::raise(SIGTERM); });
        QTimer::singleShot(3000, &box, [&box] { box.done(0); });  // bounded
        box.exec();
        boxReturned = true;
    });
    while (window->isVisible() && Clock::now() - start < std::chrono::seconds(5)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    EXPECT_TRUE(boxReturned);
    EXPECT_FALSE(window->isVisible());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));  // not by the 3 s bound
    EXPECT_NE(ReadText(settings.Path()).find("XPos="), std::string::npos);
}

}  // namespace
}  // namespace quindle::test
