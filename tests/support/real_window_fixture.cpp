// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/real_window_fixture.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QTimer>

#include "adapters/curl/content_length.h"
#include "tests/support/fault_server.h"

namespace quindle::test {

RealWindowTest::RealWindowTest() {
    internet = &curl;
    ticks = &steadyClock;
    sizeLookup = &FetchContentLength;
    // Test programs run side by side against one FTP account: each stores its own name.
    remoteName = "quindle-reliability-" + std::to_string(getpid());
    programFile = File(remoteName);
    WriteProgramFile(300000);
}

void RealWindowTest::Apply(const std::string& ini) {
    appliedSettings = ini;
    WriteSettings(ini);
    if (window) {
        window->LoadOptions(false);
    } else {
        OpenWindow();
    }
}

void RealWindowTest::DownloadOnly(const std::string& url, uint32_t expectedBytes) {
    Apply("[Download]\nDoTest=1\nDownloadFileURL=" + url +
          "\nDownloadFileSize=" + std::to_string(expectedBytes) +
          "\n[Upload]\nDoTest=0\n[Misc]\nMaxTestTime=2\nMaxKbps=9999\nSaveResults=1\nLatency=0\n");
}

void RealWindowTest::UploadOnly(uint16_t port, const std::string& user, const std::string& password,
                                const std::string& dir) {
    Apply("[Download]\nDoTest=0\n[Upload]\nDoTest=1\nFTPHost=127.0.0.1\nFTPPort=" +
          std::to_string(port) + "\nFTPUser=" + user + "\nFTPPass=" + password + "\nFTPDir=" + dir +
          "\n[Misc]\nMaxTestTime=2\nMaxKbps=9999\nSaveResults=1\nLatency=0\n");
}

VisibleOutcome RealWindowTest::Run(std::chrono::milliseconds after, std::function<void()> during) {
    notifier.events.clear();
    if (during) {
        QTimer::singleShot(after, window.get(), during);
    }
    QElapsedTimer timer;
    timer.start();
    Click("StartBtn");
    VisibleOutcome outcome;
    outcome.took = std::chrono::milliseconds(timer.elapsed());
    outcome.events = notifier.events;
    outcome.kbpsDown = Text("lblKbpsDown");
    outcome.KBsDown = Text("lblKBsDown");
    outcome.kbpsUp = Text("lblKbpsUp");
    outcome.KBsUp = Text("lblKBsUp");
    outcome.status = Text("lblStatus");
    return outcome;
}

VisibleOutcome RealWindowTest::RunActingOnStatus(const std::string& status,
                                                 std::chrono::milliseconds after,
                                                 std::function<void()> act) {
    bool acted = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, window.get(), [&, after, act] {
        if (!acted && Text("lblStatus") == status) {
            acted = true;
            QTimer::singleShot(after, window.get(), act);
        }
    });
    poll.start();
    VisibleOutcome seen = Run();
    poll.stop();
    EXPECT_TRUE(acted) << "the status never read " << status;
    return seen;
}

void RealWindowTest::WarmUp() {
    FaultServer server(Fault::CloseAtOnce);
    DownloadOnly(server.HttpUrl(), 1000);
    Run();
}

}  // namespace quindle::test
