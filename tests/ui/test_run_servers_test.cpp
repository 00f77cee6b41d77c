// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs against the loopback test servers with the real curl client (skipped when
// scripts/test has not started them).

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <filesystem>

#include "adapters/qt_widgets/qt_notifier.h"
#include "tests/support/fault_server.h"
#include "tests/support/real_window_fixture.h"
#include "tests/support/test_servers.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;

class TestRunServersTest : public RealWindowTest {
  protected:
    void Configure(const TestServers& servers, bool download, uint16_t ftpPort,
                   uint64_t uploadBytes) {
        WriteProgramFile(uploadBytes);
        Apply("[Download]\nDoTest=" + std::string(download ? "1" : "0") +
              "\nDownloadFileURL=" + servers.Http("/files/1m.bin") +
              "\nDownloadFileSize=1000000\n[Upload]\nDoTest=1\nFTPHost=127.0.0.1\n"
              "FTPPort=" +
              std::to_string(ftpPort) + "\nFTPUser=" + servers.ftpUser + "\nFTPPass=" +
              servers.ftpPassword + "\n[Misc]\nSaveResults=1\nMaxTestTime=3\nMaxKbps=9999\n");
    }

    bool RemoteFileLeft(const TestServers& servers) const {
        return std::filesystem::exists(servers.ftpRoot + "/" + remoteName);
    }
};

TEST_F(TestRunServersTest, AFullRunMeasuresBothWaysLogsAndLeavesNoRemoteFile) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    Configure(servers, true, servers.ftpPort, 300000);
    Click("StartBtn");

    EXPECT_TRUE(notifier.events.empty()) << notifier.events.front();
    EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
    for (const char* label : {"lblKbpsDown", "lblKbpsUp"}) {
        EXPECT_NE(Text(label), "0 Kbits/sec") << label;
        EXPECT_TRUE(Text(label).ends_with("bits/sec")) << label;
        // Latency is measured unless the settings say otherwise; the result tells it
        // (under load too, where the transfer outlasts a probe: not these short ones).
        const std::string tip = Label(label).toolTip().toStdString();
        EXPECT_TRUE(tip.starts_with("Latency at rest ")) << tip;
    }
    const std::string log = ReadFile("quindle.log");
    EXPECT_NE(
        log.find("\r\nDownload Speed: " + Text("lblKbpsDown") + "   (" + Text("lblKBsDown") +
                 ")\r\nUpload Speed:   " + Text("lblKbpsUp") + "   (" + Text("lblKBsUp") + ")\r\n"),
        std::string::npos)
        << log;
    EXPECT_FALSE(RemoteFileLeft(servers));
    EXPECT_TRUE(IsIdle());
    // The history beside the log has the run's record, a JSON line as --run --json writes.
    const std::string history = ReadFile("history.jsonl");
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 1) << history;
    EXPECT_TRUE(history.starts_with("{\"time\":")) << history;
    EXPECT_NE(history.find("\"download\":{\"performed\":true"), std::string::npos) << history;
}

// The slow port stores at 256 KB/s, so a 2 MB file is still on its way after 0.3 s;
// then the user stops the run or closes the window.
class InterruptedUploadTest : public TestRunServersTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(InterruptedUploadTest, DeletesThePartialRemoteFile) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const bool close = GetParam();
    Configure(servers, false, servers.ftpSlowPort, 2000000);
    RunActingOnStatus("Testing upstream speed...", 300ms,
                      [&] { close ? static_cast<void>(window->close()) : Click("StartBtn"); });

    EXPECT_FALSE(RemoteFileLeft(servers));
    EXPECT_FALSE(FileExists("quindle.log"));
    EXPECT_EQ(window->isVisible(), !close);
    if (close) {
        EXPECT_TRUE(notifier.events.empty()) << notifier.events.front();
    } else {
        EXPECT_EQ(Text("lblStatus"), "Test cancelled.");
        EXPECT_EQ(Widget<QProgressBar>("UpSpeedBar").value(), 0);
        EXPECT_EQ(Widget<QProgressBar>("DownSpeedBar").value(), 0);
        EXPECT_NE(Text("lblKbpsUp"), "");
        EXPECT_EQ(notifier.events.back(), "box:information:The speed test was cancelled.");
    }
}

INSTANTIATE_TEST_SUITE_P(StopOrClose, InterruptedUploadTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Close" : "Stop"; });

// The real box of a failed test: the test's own text as its message, and under it,
// as its informative text, what kept the connection from being made.
TEST_F(TestRunServersTest, AFailureBoxShowsTheCauseUnderItsText) {
    QtNotifier realBoxes;
    boxes = &realBoxes;
    std::vector<std::pair<QString, QString>> seen;
    QtNotifier::SetBoxObserver(
        [&seen](QMessageBox& box) { seen.emplace_back(box.text(), box.informativeText()); });
    const uint16_t port = ClosedPort();
    UploadOnly(port, "tester", "secret");
    Run();
    QtNotifier::SetBoxObserver({});

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, QStringLiteral("Unable to connect to 127.0.0.1"));
    EXPECT_EQ(seen[0].second,
              QStringLiteral("Nothing accepted the connection at 127.0.0.1 port %1.").arg(port));
    EXPECT_EQ(Text("lblKbpsUp"), "0 Kbits/sec");
}

}  // namespace
}  // namespace quindle::test
