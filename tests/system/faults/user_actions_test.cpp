// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Impatient users against real transfers: clicks that come twice, many times, or
// on tools that must wait, and the window closed while a test runs. Each case ends
// idle (or closed) without a second run, an extra box, a log entry of a stopped run,
// or anything left open.

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "tests/support/real_window_fixture.h"
#include "tests/support/test_servers.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;

// Passes everything to the real client and counts the sessions, one per test begun.
class CountingClient final : public InternetClient {
  public:
    explicit CountingClient(InternetClient& inner) : inner_(inner) {}
    std::unique_ptr<InternetSession> OpenSession(const std::string& agent,
                                                 KeepWaiting keepWaiting) override {
        ++sessions;
        return inner_.OpenSession(agent, std::move(keepWaiting));
    }
    int sessions = 0;

  private:
    InternetClient& inner_;
};

enum class During { Download, Upload };

class UserActionsTest : public RealWindowTest {
  protected:
    UserActionsTest() {
        internet = &counting;
        help::HelpSystem::Instance().SetWinHelpTester(helpRequests);
    }
    ~UserActionsTest() override { help::HelpSystem::Instance().SetWinHelpTester(nullptr); }

    void SetUp() override {
        WarmUp();
        std::filesystem::remove(File("quindle.log"));
        counting.sessions = 0;
        before = CurrentResources();
    }

    // Both tests against rate-limited servers, so each runs into the 2 s limit.
    void ConfigureBoth(const TestServers& servers, bool upload) {
        WriteProgramFile(4000000);
        Apply("[Download]\nDoTest=1\nDownloadFileURL=" + servers.Http("/limit/256k/10m.bin") +
              "\nDownloadFileSize=10000000\n[Upload]\nDoTest=" + (upload ? "1" : "0") +
              "\nFTPHost=127.0.0.1\nFTPPort=" + std::to_string(servers.ftpSlowPort) +
              "\nFTPUser=" + servers.ftpUser + "\nFTPPass=" + servers.ftpPassword +
              "\n[Misc]\nMaxTestTime=2\nMaxKbps=9999\nSaveResults=1\nLatency=0\n");
        window->SetOptionsDialog(&dialog);
    }

    // Runs `act` 300 ms into the given test, from the window's event loop.
    VisibleOutcome RunActingDuring(During during, std::function<void()> act) {
        return RunActingOnStatus(during == During::Download ? "Testing downstream speed..."
                                                            : "Testing upstream speed...",
                                 300ms, std::move(act));
    }

    void ClickTools() {
        PressF1();
        for (const char* tool : {"ConfigBtn", "ViewLogBtn"}) {
            Click(tool);
        }
        window->ConfigBtnClick();
        window->ViewLogBtnClick();
    }

    CountingClient counting{curl};
    OpenResources before;
    std::shared_ptr<RecordingHelpTester> helpRequests = std::make_shared<RecordingHelpTester>();
    CountingDialog dialog;
};

const std::vector<std::string> kCancelled = {"beep:asterisk",
                                             "box:information:The speed test was cancelled."};

struct StopCase {
    const char* name;
    During during;
    int clicks;  // all queued in one go, as a hasty user's clicks arrive
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class RepeatedStopTest : public UserActionsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RepeatedStopTest, OneStopOneBoxNoSecondRunNothingLogged) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const StopCase& c = GetParam();
    ConfigureBoth(servers, true);
    const VisibleOutcome seen = RunActingDuring(c.during, [this, clicks = c.clicks] {
        for (int i = 0; i < clicks; ++i) {
            QTimer::singleShot(0, window.get(), [this] { Click("StartBtn"); });
        }
    });
    QApplication::processEvents();  // any click still queued arrives now

    EXPECT_EQ(seen.events, kCancelled);
    EXPECT_EQ(seen.status, "Test cancelled.");
    EXPECT_LT(seen.took, c.during == During::Download ? 1000ms : 3000ms);
    EXPECT_EQ(counting.sessions, c.during == During::Download ? 1 : 2);
    EXPECT_EQ(seen.kbpsUp.empty(), c.during == During::Download);
    EXPECT_FALSE(FileExists("quindle.log"));
    EXPECT_FALSE(std::filesystem::exists(servers.ftpRoot + "/" + remoteName));
    EXPECT_TRUE(IsIdle());
    EXPECT_PRED2(NoMoreOpenThan, SettledResources(before), before);
}

INSTANTIATE_TEST_SUITE_P(Clicks, RepeatedStopTest,
                         ::testing::Values(StopCase{"StopTwiceInTheDownload", During::Download, 2},
                                           StopCase{"StopTwiceInTheUpload", During::Upload, 2},
                                           StopCase{"StartSpammedInTheDownload", During::Download,
                                                    20},
                                           StopCase{"StartSpammedInTheUpload", During::Upload, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clicks queued while idle (a double click, or many): the first starts a run, the
// second arrives inside it as its Stop, the rest find the run unwinding. One run,
// one cancel box, and the window idle again.
TEST_F(UserActionsTest, StartSpammedFromIdleStartsOneRunThatTheNextClickStops) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    ConfigureBoth(servers, true);
    notifier.events.clear();
    for (int i = 0; i < 20; ++i) {
        QTimer::singleShot(0, window.get(), [this] { Click("StartBtn"); });
    }
    for (int pass = 0; pass < 100 && (counting.sessions == 0 || !IsIdle()); ++pass) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(counting.sessions, 1);
    EXPECT_EQ(notifier.events, kCancelled);
    EXPECT_EQ(Text("lblStatus"), "Test cancelled.");
    EXPECT_FALSE(FileExists("quindle.log"));
    EXPECT_TRUE(IsIdle());
    EXPECT_PRED2(NoMoreOpenThan, SettledResources(before), before);
}

// Help answers at any time; Configure and View Log wait until the run has returned,
// whether it is running or a stopped run is unwinding.
TEST_F(UserActionsTest, HelpAnswersConfigureAndViewLogWaitForTheRun) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    ConfigureBoth(servers, false);
    const VisibleOutcome running = RunActingDuring(During::Download, [this] { ClickTools(); });
    EXPECT_EQ(helpRequests->requests.size(), 1u);
    EXPECT_TRUE(running.events.empty()) << running.events.front();
    EXPECT_EQ(running.status, "Testing Complete.");
    EXPECT_TRUE(FileExists("quindle.log"));

    notifier.onBox = [this] {
        notifier.onBox = nullptr;
        ClickTools();  // the cancel box is up: the stopped run is still on the stack
    };
    const VisibleOutcome stopped = RunActingDuring(During::Download, [this] { Click("StartBtn"); });
    EXPECT_EQ(helpRequests->requests.size(), 2u);
    EXPECT_EQ(stopped.events, kCancelled);

    EXPECT_EQ(dialog.shown, 0);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_EQ(counting.sessions, 2);
    EXPECT_TRUE(IsIdle());
    Click("ViewLogBtn");  // idle again: the tools work
    EXPECT_EQ(shell.calls.size(), 1u);
    EXPECT_PRED2(NoMoreOpenThan, SettledResources(before), before);
}

// Closing during the download (the upload case is in the main window's tests):
// the run stops without a box, logs nothing, starts no upload, and the window goes.
TEST_F(UserActionsTest, ClosingDuringTheDownloadStopsQuietlyAndCloses) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    ConfigureBoth(servers, true);
    const VisibleOutcome seen = RunActingDuring(During::Download, [this] { window->close(); });
    EXPECT_TRUE(seen.events.empty()) << seen.events.front();
    EXPECT_LT(seen.took, 1000ms);
    EXPECT_EQ(counting.sessions, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(FileExists("quindle.log"));
    EXPECT_PRED2(NoMoreOpenThan, SettledResources(before), before);
}

}  // namespace
}  // namespace quindle::test
