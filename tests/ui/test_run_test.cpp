// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Start / Stop button and the results log, over the fake internet and clock.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>

#include "core/run_controller.h"
#include "tests/support/closing_dialog.h"
#include "tests/support/main_window_fixture.h"
#include "ui/options/window_settings.h"

namespace quindle::test {
namespace {

const std::string kRule = std::string(71, '=');

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The first line of an entry written at a moment, spelt out by hand for the locales
// the tests run under: the short date and the clock time without a zone.
std::string ExpectedHead(const QDateTime& at) {
    const QDate d = at.date();
    const QTime t = at.time();
    const std::string locale = QLocale::system().name().toStdString();
    const std::string minutesAndSeconds = TwoDigits(t.minute()) + ":" + TwoDigits(t.second());
    std::string date;
    std::string time;
    if (locale == "en_US") {
        date = std::to_string(d.month()) + "/" + std::to_string(d.day()) + "/" +
               TwoDigits(d.year() % 100);
        time = std::to_string((t.hour() + 11) % 12 + 1) + ":" + minutesAndSeconds +
               (t.hour() < 12 ? " AM" : " PM");
    } else if (locale == "de_DE") {
        date = TwoDigits(d.day()) + "." + TwoDigits(d.month()) + "." + TwoDigits(d.year() % 100);
        time = TwoDigits(t.hour()) + ":" + minutesAndSeconds;
    } else {
        EXPECT_EQ(locale, "C") << "no expectation written for this locale";
        const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        date =
            std::to_string(d.day()) + " " + months[d.month() - 1] + " " + std::to_string(d.year());
        time = TwoDigits(t.hour()) + ":" + minutesAndSeconds;
    }
    return "Test performed on " + date + " at " + time;
}

class TestRunTest : public MainWindowTest {
  protected:
    // Download: 3125-byte blocks; upload: the program file. Both on with the log.
    void Configure(const std::string& download, const std::string& upload,
                   const std::string& misc = "SaveResults=1\n") {
        WriteSettings("[Download]\n" + download + "[Upload]\n" + upload + "[Misc]\n" + misc);
        net.chunk = 3125;
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        const std::string log = ReadFile("quindle.log");
        size_t start = 0;
        for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(log.substr(start, end - start));
        }
        EXPECT_EQ(start, log.size()) << "the log ends in a line without CR LF";
        return lines;
    }

    // Clicks Start and notes the first lines an entry of this run may have: the
    // user's date and time at each second the run lasted.
    void Run() {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        Click("StartBtn");
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        std::set<std::string> heads;
        for (qint64 second = before; second <= after; ++second) {
            heads.insert(ExpectedHead(QDateTime::fromSecsSinceEpoch(second)));
        }
        runHeads.push_back(heads);
    }

    // The log read back whole: one entry per run, every line ending in CR LF.
    void ExpectLogEntries(const std::vector<std::pair<std::string, std::string>>& rateLines) {
        const std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), 5 * rateLines.size());
        ASSERT_EQ(runHeads.size(), rateLines.size());
        for (size_t i = 0; i < rateLines.size(); ++i) {
            EXPECT_TRUE(runHeads[i].contains(lines[5 * i])) << lines[5 * i];
            EXPECT_EQ(lines[5 * i + 1], "");
            EXPECT_EQ(lines[5 * i + 2], rateLines[i].first);
            EXPECT_EQ(lines[5 * i + 3], rateLines[i].second);
            EXPECT_EQ(lines[5 * i + 4], kRule);
        }
    }

    std::vector<std::set<std::string>> runHeads;

    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(net.log.begin(), net.log.end(), entry));
    }
};

const char kDownload[] = "DoTest=1\nDownloadFileURL=http://x/f\nDownloadFileSize=312500\n";
const char kUpload[] = "DoTest=1\nFTPHost=ftp.test\nFTPUser=u\nFTPPass=p\n";

struct RunCase {
    const char* name;
    const char* download;
    const char* upload;
    uint64_t uploadBytes, upRate;  // the download is 312 500 bytes at 312 500 B/s
    const char* kbpsDown;
    const char* KBsDown;
    const char* kbpsUp;
    const char* KBsUp;
    const char* logDown;
    const char* logUp;
};

const RunCase kRuns[] = {
    {"DownstreamOnly", kDownload, "DoTest=0\n", 0, 0, "2.5 Mbits/sec", "312 KBytes/sec", "", "",
     "Download Speed: 2.5 Mbits/sec   (312 KBytes/sec)", "Upload Speed Test Not Performed"},
    {"BothTests", kDownload, kUpload, 80000, 80000, "2.5 Mbits/sec", "312 KBytes/sec",
     "640 Kbits/sec", "80 KBytes/sec", "Download Speed: 2.5 Mbits/sec   (312 KBytes/sec)",
     "Upload Speed:   640 Kbits/sec   (80 KBytes/sec)"},
    {"UpstreamOnly", "DoTest=0\n", kUpload, 187500, 187500, "0 Kbits/sec", "0 KBytes/sec",
     "1.5 Mbits/sec", "187 KBytes/sec", "Download Speed Test Not Performed",
     "Upload Speed:   1.5 Mbits/sec   (187 KBytes/sec)"},
    {"UpstreamWithoutPassword", "DoTest=0\n", "DoTest=1\nFTPHost=ftp.test\nFTPUser=u\n", 0, 0,
     "0 Kbits/sec", "0 KBytes/sec", "0 Kbits/sec", "0 KBytes/sec",
     "Download Speed Test Not Performed", "Upload Speed:   0 Kbits/sec   (0 KBytes/sec)"},
    {"DownstreamWithoutAddress", "DoTest=1\nDownloadFileSize=312500\n", "DoTest=0\n", 0, 0,
     "0 Kbits/sec", "0 KBytes/sec", "", "", "Download Speed: 0 Kbits/sec   (0 KBytes/sec)",
     "Upload Speed Test Not Performed"},
};

TEST_F(TestRunTest, ACompleteRunShowsAndLogsItsRates) {
    for (const RunCase& c : kRuns) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(File("quindle.log"));
        net = FakeInternet{};
        Configure(c.download, c.upload);
        net.bodySize = 312500;
        if (c.uploadBytes > 0) {
            WriteProgramFile(c.uploadBytes);
        }
        PaceTransfers(std::string(c.download).find("URL") != std::string::npos ? 312500 : 0,
                      c.upRate);
        OpenWindow();
        runHeads.clear();
        Run();

        EXPECT_EQ(Text("lblKbpsDown"), c.kbpsDown);
        EXPECT_EQ(Text("lblKBsDown"), c.KBsDown);
        EXPECT_EQ(Text("lblKbpsUp"), c.kbpsUp);
        EXPECT_EQ(Text("lblKBsUp"), c.KBsUp);
        EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
        EXPECT_EQ(Text("TestTimeLbl"), "");
        EXPECT_EQ(Widget<QProgressBar>("ProgressBar").value(), 0);
        EXPECT_TRUE(notifier.events.empty()) << notifier.events.front();
        EXPECT_TRUE(IsIdle());
        ExpectLogEntries({{c.logDown, c.logUp}});
    }
}

// A download without a size has it asked of the server before the test, as Configure
// asks: the server's size is read, or, where the server tells none, the file to its end,
// and the user is told so. A window with no way to ask skips such a download, as the
// run always did.
TEST_F(TestRunTest, ADownloadWithoutASizeHasItAskedOfTheServerFirst) {
    const std::vector<std::string> told = {"beep:asterisk",
                                           std::string("box:information:") + kSizeUnknownText};
    const struct {
        const char* name;
        bool canAsk;
        std::optional<uint64_t> answer;
        uint64_t read;
        std::vector<std::string> events;
        const char* logDown;
    } cases[] = {
        {"ServerTells", true, 62500, 62500, {}, "Download Speed: 2.5 Mbits/sec   (312 KBytes/sec)"},
        {"ServerTellsNone",
         true,
         {},
         312500,
         told,
         "Download Speed: 2.5 Mbits/sec   (312 KBytes/sec)"},
        {"NoWayToAsk", false, {}, 0, {}, "Download Speed: 0 Kbits/sec   (0 KBytes/sec)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(File("quindle.log"));
        net = FakeInternet{};
        notifier.events.clear();
        Configure("DoTest=1\nDownloadFileURL=http://x/f\n", "DoTest=0\n");
        net.bodySize = 312500;
        PaceTransfers(312500, 0);
        std::vector<std::string> asked;
        sizeLookup = nullptr;
        if (c.canAsk) {
            sizeLookup = [&asked, answer = c.answer](const std::string& url,
                                                     std::chrono::milliseconds timeout,
                                                     std::stop_token) {
                asked.push_back(url + " " + std::to_string(timeout.count()));
                return answer;
            };
        }
        OpenWindow();
        runHeads.clear();
        Run();
        EXPECT_EQ(asked, c.canAsk ? std::vector<std::string>{"http://x/f 5000"}
                                  : std::vector<std::string>{});
        EXPECT_EQ(net.readOffset, c.read);
        EXPECT_EQ(notifier.events, c.events);
        EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
        ExpectLogEntries({{c.logDown, "Upload Speed Test Not Performed"}});
    }
}

// Stop while the server is asked for the size ends the question and the run: nothing
// is fetched, nothing logged.
TEST_F(TestRunTest, StopWhileTheSizeIsAskedEndsTheRun) {
    Configure("DoTest=1\nDownloadFileURL=http://x/f\n", "DoTest=0\n");
    net.bodySize = 312500;
    bool abandoned = false;
    sizeLookup = [&abandoned](const std::string&, std::chrono::milliseconds,
                              std::stop_token abandon) -> std::optional<uint64_t> {
        for (int slice = 0; slice < 500 && !abandon.stop_requested(); ++slice) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        abandoned = abandon.stop_requested();
        return 1000;  // too late to count
    };
    OpenWindow();
    ClickDuringPump("StartBtn");
    Click("StartBtn");
    EXPECT_TRUE(abandoned);
    EXPECT_EQ(Count("open-url:http://x/f"), 0);
    EXPECT_EQ(Text("lblStatus"), "Test cancelled.");
    EXPECT_FALSE(FileExists("quindle.log"));
    EXPECT_TRUE(IsIdle());
}

// A click on Start or Configure returns before its run or its modal dialog begins (a
// screen reader's action waits for the answer): the handler runs from the event loop
// right after, as the click's own.
TEST_F(TestRunTest, StartAndConfigureRunFromTheEventLoopOnceTheClickHasReturned) {
    Configure("DoTest=1\nDownloadFileURL=http://x/f\nDownloadFileSize=312500\n", "DoTest=0\n",
              "SaveResults=0\n");
    net.bodySize = 312500;
    PaceTransfers(312500, 0);
    ClosingDialog dialog;
    OpenWindow();
    window->SetOptionsDialog(&dialog);

    ToolButton("StartBtn").click();
    EXPECT_TRUE(IsIdle()) << "the click returned before the run began";
    EXPECT_EQ(net.readOffset, 0u);
    DeliverClicks();
    EXPECT_EQ(Text("lblKbpsDown"), "2.5 Mbits/sec");
    EXPECT_TRUE(IsIdle());

    ToolButton("ConfigBtn").click();
    EXPECT_EQ(dialog.shown, 0) << "the click returned before the dialog opened";
    DeliverClicks();
    EXPECT_EQ(dialog.shown, 1);

    // A click that the window's closing overtook starts nothing.
    net.readOffset = 0;
    ToolButton("StartBtn").click();
    ToolButton("ConfigBtn").click();
    window->close();
    DeliverClicks();
    EXPECT_EQ(net.readOffset, 0u);
    EXPECT_EQ(dialog.shown, 1);
}

// A stored password that no longer opens is said once, before the first run; the
// upload is then skipped, as without a password.
TEST_F(TestRunTest, APasswordThatCannotBeOpenedIsSaidOnce) {
    protector.opens = false;
    Configure("DoTest=0\n", "DoTest=1\nFTPHost=127.0.0.1\nFTPUser=u\nFTPPass=protected:pw\n");
    OpenWindow();
    Click("StartBtn");
    Click("StartBtn");
    EXPECT_EQ(notifier.events, (std::vector<std::string>{"beep:exclamation",
                                                         std::string("box:warning:") +
                                                             TfrmMain::kPasswordUnreadableText}));
    EXPECT_TRUE(net.log.empty());
}

TEST_F(TestRunTest, TheFirstEntryCreatesTheLogAndTheSecondIsAppendedBelowTheRule) {
    Configure(kDownload, "DoTest=0\n");
    net.bodySize = 312500;
    PaceTransfers(312500, 0);
    OpenWindow();
    Run();
    ExpectLogEntries(
        {{"Download Speed: 2.5 Mbits/sec   (312 KBytes/sec)", "Upload Speed Test Not Performed"}});

    net.readOffset = 0;
    PaceTransfers(312500, 0);
    Run();
    const std::string entry = "Download Speed: 2.5 Mbits/sec   (312 KBytes/sec)";
    ExpectLogEntries(
        {{entry, "Upload Speed Test Not Performed"}, {entry, "Upload Speed Test Not Performed"}});
}

// Also run with LC_ALL set to en_US and to de_DE: the entry is the user's, down to the
// decimal point of the rate.
TEST_F(TestRunTest, AnEntryIsWrittenInTheUsersLocale) {
    Configure(kDownload, "DoTest=0\n");
    net.bodySize = 312500;
    PaceTransfers(312500, 0);
    OpenWindow();
    Run();
    const bool comma = QLocale::system().name() == QStringLiteral("de_DE");
    ExpectLogEntries({{comma ? "Download Speed: 2,5 Mbits/sec   (312 KBytes/sec)"
                             : "Download Speed: 2.5 Mbits/sec   (312 KBytes/sec)",
                       "Upload Speed Test Not Performed"}});
    // The window spoke German meanwhile; the log keeps its English for its readers.
    EXPECT_EQ(Text("lblStatus"), comma ? "Test abgeschlossen." : "Testing Complete.");
}

bool SamePicture(const QIcon& shown, const QIcon& expected) {
    return !shown.isNull() && shown.pixmap(16).toImage() == expected.pixmap(16).toImage();
}

// The Stop click comes through the running test's pump; the cancel box then stands
// open for five seconds, which must not count in the rates.
TEST_F(TestRunTest, StopInEitherTestKeepsTheRatesUpToTheClickAndLogsNothing) {
    struct Case {
        const char* name;
        bool duringUpload;
        const char* kbpsDown;
        const char* KBsDown;
        const char* kbpsUp;
        const char* KBsUp;
    };
    const Case cases[] = {
        {"DuringDownload", false, "2.5 Mbits/sec", "312 KBytes/sec", "", ""},
        {"DuringUpload", true, "2.5 Mbits/sec", "312 KBytes/sec", "640 Kbits/sec", "80 KBytes/sec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net = FakeInternet{};
        notifier.events.clear();
        QIcon runningIcon;
        Configure(kDownload, kUpload);
        net.bodySize = 312500;
        WriteProgramFile(80000);
        PaceTransfers(312500, 80000);
        const auto pace = net.onTransfer;
        net.onTransfer = [&, pace] {
            pace();
            const bool halfway =
                c.duringUpload ? net.bytesWritten == 5 * kBlockSize : net.readOffset == 50 * 3125;
            if (halfway) {
                runningIcon = Widget<QAction>("StartBtn").icon();
                ClickDuringPump("StartBtn");
            }
        };
        notifier.onBox = [this] { AdvanceClock(5000); };
        OpenWindow();
        Click("StartBtn");

        EXPECT_EQ(notifier.events,
                  (std::vector<std::string>{"beep:asterisk",
                                            "box:information:The speed test was cancelled."}));
        EXPECT_EQ(Text("lblStatus"), "Test cancelled.");
        EXPECT_EQ(Text("lblKbpsDown"), c.kbpsDown);
        EXPECT_EQ(Text("lblKBsDown"), c.KBsDown);
        EXPECT_EQ(Text("lblKbpsUp"), c.kbpsUp);
        EXPECT_EQ(Text("lblKBsUp"), c.KBsUp);
        EXPECT_EQ(Widget<QProgressBar>("DownSpeedBar").value(), 0);
        EXPECT_EQ(Widget<QProgressBar>("UpSpeedBar").value(), 0);
        EXPECT_EQ(Text("TestTimeLbl"), "");
        EXPECT_EQ(Count("delete:quindle-under-test"), c.duringUpload ? 1 : 0);
        EXPECT_EQ(Count("connect:ftp.test:21:u"), c.duringUpload ? 1 : 0);
        EXPECT_FALSE(FileExists("quindle.log"));
        EXPECT_TRUE(IsIdle());
        // The button's picture says what a click would do: stop while running, start after.
        EXPECT_TRUE(SamePicture(runningIcon, QIcon(QStringLiteral(":/icons/stop.png"))));
        EXPECT_TRUE(SamePicture(Widget<QAction>("StartBtn").icon(),
                                QIcon(QStringLiteral(":/icons/start.png"))));
    }
}

// A Stop while the servers are probed at rest ends the run there: the download is
// never asked for, and the run is a stopped one.
TEST_F(TestRunTest, StopDuringTheProbesAtRestAsksNothingMore) {
    Configure(kDownload, kUpload);
    net.probeRoundTripMs = std::optional<double>(1.0);
    net.probePending = 0;  // the first probe waits for its answer
    bool clicked = false;
    net.onAwait = [&] {
        AdvanceClock(10);
        if (!clicked) {
            clicked = true;
            ClickDuringPump("StartBtn");
        }
    };
    OpenWindow();
    Click("StartBtn");
    EXPECT_TRUE(clicked);
    EXPECT_EQ(Text("lblStatus"), "Test cancelled.");
    EXPECT_EQ(net.urlsOpened, 0u);
    EXPECT_EQ(Count("connect:ftp.test:21:u"), 0);
    EXPECT_TRUE(IsIdle());
}

TEST_F(TestRunTest, WhileAStoppedRunUnwindsNoClickStartsAnything) {
    Configure(kDownload, "DoTest=0\n");
    net.bodySize = 312500;
    PaceTransfers(312500, 0);
    OpenWindow();
    CountingDialog dialog;
    window->SetOptionsDialog(&dialog);
    net.onTransfer = [this, pace = net.onTransfer] {
        pace();
        if (net.readOffset == 10 * 3125) {
            ClickDuringPump("StartBtn");
        }
    };
    bool startDisabled = false;
    notifier.onBox = [&] {
        notifier.onBox = nullptr;
        startDisabled = !Widget<QAction>("StartBtn").isEnabled();
        for (const char* button : {"StartBtn", "ConfigBtn", "ViewLogBtn"}) {
            Click(button);
        }
        window->StartBtnClick();
        window->ConfigBtnClick();
        window->ViewLogBtnClick();
    };
    Click("StartBtn");

    EXPECT_TRUE(startDisabled);
    EXPECT_EQ(Count("open-url:http://x/f"), 1);
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_EQ(notifier.events.size(), 2u) << notifier.events.back();
    EXPECT_TRUE(IsIdle());

    // Once the run has returned, the button starts a new one.
    net.readOffset = 0;
    PaceTransfers(312500, 0);
    notifier.events.clear();
    Click("StartBtn");
    EXPECT_EQ(Count("open-url:http://x/f"), 2);
    EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
}

TEST_F(TestRunTest, ALogThatCannotBeWrittenIsReportedWithItsPath) {
    std::filesystem::create_directory(File("quindle.log"));
    Configure(kDownload, "DoTest=0\n");
    net.bodySize = 312500;
    OpenWindow();
    Click("StartBtn");
    EXPECT_EQ(notifier.events,
              (std::vector<std::string>{"beep:exclamation",
                                        "box:warning:The results could not be written to the log "
                                        "file \"" +
                                            File("quindle.log") + "\"."}));
    EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
    EXPECT_TRUE(IsIdle());
}

// The application's handler shows an error that leaves a run; the window must be
// ready for the next one, with the hourglass gone.
TEST_F(TestRunTest, AnErrorInsideARunLeavesTheWindowIdle) {
    Configure(kDownload, "DoTest=0\n");
    net.bodySize = 312500;
    net.onTransfer = [] { throw std::runtime_error("out of memory"); };
    OpenWindow();
    EXPECT_THROW(window->StartBtnClick(), std::runtime_error);
    EXPECT_TRUE(IsIdle());
    EXPECT_TRUE(Widget<QAction>("StartBtn").isEnabled());
}

TEST_F(TestRunTest, ViewLogOpensTheLogOrSaysItIsNotThere) {
    OpenWindow();
    Click("ViewLogBtn");
    EXPECT_EQ(notifier.events,
              (std::vector<std::string>{"beep:asterisk",
                                        "box:information:The log file could not be found."}));
    EXPECT_TRUE(shell.calls.empty());

    notifier.events.clear();
    WriteSettings("");
    std::ofstream(File("quindle.log")) << "entry\r\n";
    Click("ViewLogBtn");
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].verb, "");
    EXPECT_EQ(shell.calls[0].file, File("quindle.log"));
    EXPECT_EQ(shell.calls[0].parameters, "");
    EXPECT_EQ(shell.calls[0].directory, "");
    EXPECT_EQ(shell.calls[0].showCommand, 5);
    EXPECT_TRUE(notifier.events.empty());
}

TEST_F(TestRunTest, ShellOpenFileRetriesTrimmedAndWarnsWithTheShellsStatus) {
    struct Case {
        const char* name;
        std::vector<int> answers;
        std::vector<std::string> filesTried;
        int result;
        bool warned;
    };
    const std::string padded = " /logs/my results/quindle.log\t";
    const std::string trimmed = "/logs/my results/quindle.log";
    const Case cases[] = {
        {"Opened", {42}, {padded}, 42, false},
        {"FoundWhenTrimmed", {2, 42}, {padded, trimmed}, 42, false},
        {"NotFound", {2, 2}, {padded, trimmed}, 2, true},
        {"NoAssociation", {31}, {padded}, 31, true},
    };
    OpenWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell = FakeShell{};
        shell.answers = c.answers;
        notifier.events.clear();
        EXPECT_EQ(window->ShellOpenFile(padded, "", "", 5), c.result);
        std::vector<std::string> tried;
        for (const FakeShell::Call& call : shell.calls) {
            tried.push_back(call.file);
        }
        EXPECT_EQ(tried, c.filesTried);
        if (c.warned) {
            EXPECT_EQ(notifier.events,
                      (std::vector<std::string>{"beep:exclamation",
                                                "box:warning:The specified file \"" + padded +
                                                    "\" could not be opened (Status: " +
                                                    std::to_string(c.result) + ")."}));
        } else {
            EXPECT_TRUE(notifier.events.empty());
        }
    }
}

}  // namespace
}  // namespace quindle::test
