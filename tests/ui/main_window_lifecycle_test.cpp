// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Help, closing (also during a run) and the settings file refusing the position.

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "tests/support/main_window_fixture.h"
#include "ui/options/window_settings.h"

namespace quindle::test {
namespace {

class MainWindowLifecycleTest : public MainWindowTest {
  protected:
    MainWindowLifecycleTest() { help::HelpSystem::Instance().SetWinHelpTester(helpRequests); }
    ~MainWindowLifecycleTest() override { help::HelpSystem::Instance().SetWinHelpTester(nullptr); }

    std::string HelpRequest() const { return "1000 " + File("quindle.chm"); }

    void StartDownloadOf(uint64_t bytes) {
        WriteSettings("[Download]\nDoTest=1\nDownloadFileURL=http://x/f\nDownloadFileSize=" +
                      std::to_string(bytes) + "\n[Misc]\nSaveResults=1\nMaxTestTime=10\n");
        net.bodySize = bytes;
        net.chunk = 1000;
        PaceTransfers(100000, 0);
        OpenWindow();
    }

    std::shared_ptr<RecordingHelpTester> helpRequests = std::make_shared<RecordingHelpTester>();
};

TEST_F(MainWindowLifecycleTest, HelpAndF1AskForTheWindowsContextEvenDuringARun) {
    StartDownloadOf(100000);
    Click("HelpBtn");
    PressF1();
    EXPECT_EQ(helpRequests->requests, (std::vector<std::string>{HelpRequest(), HelpRequest()}));

    helpRequests->requests.clear();
    bool helpDisabled = false;
    net.onTransfer = [this, pace = net.onTransfer, &helpDisabled] {
        pace();
        if (net.readOffset == 50000) {
            helpDisabled = !Widget<QAction>("HelpBtn").isEnabled();
            PressF1();
        }
    };
    Click("StartBtn");
    EXPECT_TRUE(helpDisabled);
    EXPECT_EQ(helpRequests->requests, std::vector<std::string>{HelpRequest()});
    EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
}

TEST_F(MainWindowLifecycleTest, ClosingDuringADownloadStopsItQuietlyAndSavesThePosition) {
    StartDownloadOf(100000);
    window->move(60, 40);
    net.onTransfer = [this, pace = net.onTransfer] {
        pace();
        if (net.readOffset == 20000) {
            QTimer::singleShot(0, window.get(), [this] { window->close(); });
        }
    };
    Click("StartBtn");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(notifier.events.empty()) << notifier.events.front();
    EXPECT_LT(net.readOffset, 100000u);
    EXPECT_EQ(std::count(net.log.begin(), net.log.end(), "close-url"), 1);
    EXPECT_FALSE(FileExists("quindle.log"));
    EXPECT_NE(ReadFile("quindle-under-test.ini").find("XPos=60"), std::string::npos);
    EXPECT_FALSE(window->Running());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The closed window starts no second run.
    Click("StartBtn");
    window->StartBtnClick();
    EXPECT_EQ(std::count(net.log.begin(), net.log.end(), "open-url:http://x/f"), 1);
}

TEST_F(MainWindowLifecycleTest, ClosingDuringAnUploadDeletesThePartialRemoteFile) {
    WriteSettings(
        "[Upload]\nDoTest=1\nFTPHost=ftp.test\nFTPUser=u\nFTPPass=p\n[Misc]\nSaveResults=1\n");
    WriteProgramFile(100000);
    PaceTransfers(0, 100000);
    OpenWindow();
    net.onTransfer = [this, pace = net.onTransfer] {
        pace();
        if (net.bytesWritten == 8 * kBlockSize) {
            QTimer::singleShot(0, window.get(), [this] { window->close(); });
        }
    };
    Click("StartBtn");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(notifier.events.empty());
    const auto deleted = std::find(net.log.begin(), net.log.end(), "delete:quindle-under-test");
    ASSERT_NE(deleted, net.log.end());
    EXPECT_NE(std::find(net.log.begin(), deleted, "abandon-file"), deleted);
    EXPECT_FALSE(FileExists("quindle.log"));
}

TEST_F(MainWindowLifecycleTest, ClosingWhileTheCancelBoxIsOpenClosesOnceTheRunHasUnwound) {
    StartDownloadOf(100000);
    net.onTransfer = [this, pace = net.onTransfer] {
        pace();
        if (net.readOffset == 20000) {
            ClickDuringPump("StartBtn");
        }
    };
    notifier.onBox = [this] {
        window->close();
        EXPECT_TRUE(window->isVisible()) << "closed under the running test";
    };
    Click("StartBtn");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(notifier.events.size(), 2u);  // the cancel beep and box, nothing else
}

TEST_F(MainWindowLifecycleTest, ARefusedPositionWriteIsShownAndTheWindowClosesAllTheSame) {
    // A folder where the settings file should be: reads give defaults, writes fail.
    std::filesystem::create_directory(settings.Path());
    OpenWindow();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(notifier.events,
              std::vector<std::string>{"box:error:Unable to write to " + settings.Path() + "."});
}

}  // namespace
}  // namespace quindle::test
