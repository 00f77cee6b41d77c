// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Help, closing (also during a run), and the window's writes of the settings file: a
// refused one, and those beside another writer's.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "tests/support/main_window_fixture.h"
#include "ui/options/tfrm_options.h"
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

// Another writer (a --set, another copy) changes the file while the window is open:
// Configure's OK writes only what the user changed in the dialog, and closing only the
// position, so what the other writer set stays, and the window takes it up at the OK.
TEST_F(MainWindowLifecycleTest, TheWindowsWritesKeepWhatAnotherWriterSetMeanwhile) {
    WriteSettings(
        "[Download]\nDoTest=1\nDownloadFileURL=http://x/f\nDownloadFileSize=1000\n"
        "[Upload]\nFTPUser=alice\n[Misc]\nMaxKbps=2000\nMaxTestTime=2\n");
    OpenWindow();
    TfrmOptions dialog(settings, notifier, window.get());
    window->SetOptionsDialog(&dialog);
    const auto setMeanwhile = [this](std::vector<std::pair<const char*, const char*>> pairs) {
        std::vector<SettingValue> values;
        for (const auto& [name, value] : pairs) {
            values.push_back({FindSettingKey(name), value});
        }
        ASSERT_EQ(SettingsFile(settings.Path(), protector).WriteValues(values),
                  PasswordWrite::Saved);
    };
    const auto okAfter = [&dialog](const std::function<void()>& edit) {
        QTimer::singleShot(0, &dialog, [&dialog, edit] {
            edit();
            dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
    };
    const auto read = [this] {
        TestSettingsRecord s;
        const WindowPosition position =
            SettingsFile(settings.Path(), protector).ReadSettings(s, {});
        return std::pair{s, position};
    };

    setMeanwhile({{"Misc.MaxTestTime", "42"},
                  {"Upload.FTPUser", "bob"},
                  {"Upload.FTPPass", "pw"},
                  {"Misc.MaxKbps", "5000"}});
    const std::string afterTheSet = ReadFile("quindle-under-test.ini");
    okAfter([] {});
    Click("ConfigBtn");
    EXPECT_EQ(ReadFile("quindle-under-test.ini"), afterTheSet);
    EXPECT_EQ(Text("DownMaxLbl"), "5000");
    EXPECT_EQ(TestSettings.MaxTestTime, 42);

    setMeanwhile({{"Misc.MaxTestTime", "43"}});
    okAfter([&dialog] {
        dialog.findChild<QLineEdit*>(QStringLiteral("FTPDir"))->setText(QStringLiteral("in"));
    });
    Click("ConfigBtn");
    auto [saved, position] = read();
    EXPECT_EQ(saved.MaxTestTime, 43);
    EXPECT_EQ(saved.FTPUser, "bob");
    EXPECT_EQ(saved.FTPPass, "pw");
    EXPECT_EQ(saved.FTPDir, "in");

    setMeanwhile({{"Misc.MaxTestTime", "44"}});
    window->move(60, 40);
    EXPECT_TRUE(window->close());
    std::tie(saved, position) = read();
    EXPECT_EQ(saved.MaxTestTime, 44);
    EXPECT_EQ(saved.FTPUser, "bob");
    EXPECT_EQ(saved.FTPPass, "pw");
    EXPECT_EQ(saved.FTPDir, "in");
    EXPECT_EQ(position, (WindowPosition{60, 40}));
    EXPECT_EQ(notifier.events, std::vector<std::string>{});
}

}  // namespace
}  // namespace quindle::test
