// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real window program from outside: started without a display, stopped by a
// signal, and with its display killed during an upload. Each case runs a copy of
// the program in a folder of its own, with its settings beside it, under a virtual
// display of its own (Xvfb), and clicks Start with xdotool.

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

#include "adapters/posix/stop_signals.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/program_copy.h"
#include "tests/support/test_servers.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;

const std::vector<std::string> kDisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY",
                                                    "QT_QPA_PLATFORM"};

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A virtual display that this test started and ends. Display servers that start
// and end at the same time can race for one display number, and the loser is left
// with a number nobody answers on, so the display is taken only once a client has
// connected to it, after at most three servers.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const TempDir& dir) {
        for (int server = 0; server < 3 && !Ready(); ++server) {
            Start(dir);
        }
    }
    ~VirtualDisplay() { Kill(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ready() const { return !number_.empty(); }
    std::string Variable() const { return "DISPLAY=:" + number_; }
    // Ended as a display server is ended, so that it takes its lock and socket along.
    void Kill() {
        if (xvfb_) {
            xvfb_->Signal(SIGTERM), xvfb_->Wait(5s);
        }
    }

  private:
    void Start(const TempDir& dir) {
        Kill();
        xvfb_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0",
                                     "800x600x24", "-nolisten", "tcp"},
            EnvironmentWith({}, {}), dir.File("xvfb.out"), dir.File("xvfb.err"));
        std::string number;
        for (int attempt = 0; attempt < 100 && number.empty(); ++attempt) {
            const std::string text = ReadText(dir.File("xvfb.out"));
            if (text.ends_with("\n")) {
                number = text.substr(0, text.size() - 1);
            } else {
                std::this_thread::sleep_for(50ms);
            }
        }
        if (!number.empty() && Answers(dir, number)) {
            number_ = number;
        }
    }
    static bool Answers(const TempDir& dir, const std::string& number) {
        ChildProcess probe({"/usr/bin/xdpyinfo"}, EnvironmentWith({}, {"DISPLAY=:" + number}),
                           dir.File("probe.out"), dir.File("probe.err"));
        const auto status = probe.Wait(10s);
        return status && ExitCodeOf(*status) == 0;
    }

    std::unique_ptr<ChildProcess> xvfb_;
    std::string number_;
};

class WindowProgramTest : public ProgramCopyTest {
  protected:
    WindowProgramTest() : ProgramCopyTest("qwin") {}

    void WriteSettings(const TestServers& servers) {
        WriteText(SettingsPath(), "[Upload]\nDoTest=1\nFTPHost=127.0.0.1\nFTPPort=" +
                                      std::to_string(servers.ftpSlowPort) + "\nFTPUser=" +
                                      servers.ftpUser + "\nFTPPass=" + servers.ftpPassword +
                                      "\n[Misc]\nMaxTestTime=30\nMaxKbps=9999\n");
    }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& environment) {
        return std::make_unique<ChildProcess>(std::vector<std::string>{program}, environment,
                                              dir.File("out"), dir.File("err"));
    }

    // What xdotool prints, run against the display.
    std::string Tool(const VirtualDisplay& display, const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {"/usr/bin/xdotool"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess tool(argv, EnvironmentWith({}, {display.Variable()}), dir.File("tool.out"),
                          dir.File("tool.err"));
        tool.Wait(5s);
        return ReadText(dir.File("tool.out"));
    }

    // Waits for the window to be shown where it stays, then clicks Start Test, the
    // toolbar's first button. The window is mapped before it is moved to its place,
    // so the click is aimed relative to the window, once its geometry holds still.
    bool ClickStart(const VirtualDisplay& display) {
        std::string window;
        for (int attempt = 0; attempt < 200 && window.empty(); ++attempt) {
            window = Tool(display, {"search", "--onlyvisible", "--name", "^Quindle$"});
            if (window.empty()) {
                std::this_thread::sleep_for(50ms);
            }
        }
        if (window.empty()) {
            return false;
        }
        window = window.substr(0, window.find('\n'));
        std::string geometry = Tool(display, {"getwindowgeometry", "--shell", window});
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::this_thread::sleep_for(100ms);
            const std::string now = Tool(display, {"getwindowgeometry", "--shell", window});
            if (now == geometry) {
                break;
            }
            geometry = now;
        }
        Tool(display, {"mousemove", "--window", window, "25", "20", "click", "1"});
        return true;
    }

    std::vector<std::string> DisplayEnvironment(const VirtualDisplay& display) const {
        // The leak checker would count what Qt keeps until exit; leaks are looked
        // for in the tests that run the window inside the test program.
        return EnvironmentWith(kDisplayVariables,
                               {display.Variable(), "ASAN_OPTIONS=detect_leaks=0"});
    }
};

// The first stop signal waits on the pipe for the program's loop; once taken, a
// second one ends the program at once.
TEST(StopSignals, HoldTheFirstSignalAndLetASecondEndTheProgram) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StopSignals stopSignals;
        ::raise(SIGINT);
        if (stopSignals.Take() != SIGINT || stopSignals.Take() != 0) {
            ::_exit(3);
        }
        ::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(ExitCodeOf(status), 128 + SIGTERM);
}

// Started under nohup, SIGHUP stays ignored; the other two are still held.
TEST(StopSignals, LeaveASignalIgnoredAtStartIgnored) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGHUP, SIG_IGN);
        StopSignals stopSignals;
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        ::_exit(stopSignals.Take() == SIGTERM && stopSignals.Take() == 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(ExitCodeOf(status), 0);
}

TEST_F(WindowProgramTest, WithoutADisplaySaysSoInOneLineAndEndsWithStatus2) {
    auto child = Start(EnvironmentWith(kDisplayVariables, {"ASAN_OPTIONS=detect_leaks=0"}));
    const auto status = child->Wait(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(ExitCodeOf(*status), 2);
    EXPECT_EQ(ReadText(dir.File("err")),
              "quindle: no display was found (DISPLAY or WAYLAND_DISPLAY); quindle --run runs the "
              "tests without a window\n");
}

// A signal while idle closes the window as the close box does: the position is saved.
TEST_F(WindowProgramTest, ASignalWhileIdleClosesAndSavesThePosition) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) {
        GTEST_SKIP() << "Xvfb or xdotool missing";
    }
    VirtualDisplay display(dir);
    ASSERT_TRUE(display.Ready());
    WriteText(SettingsPath(), "[Misc]\nMaxTestTime=2\n");
    auto child = Start(DisplayEnvironment(display));
    for (int attempt = 0; attempt < 100 && Tool(display, {"search", "--name", "^Quindle$"}).empty();
         ++attempt) {
        std::this_thread::sleep_for(50ms);
    }
    child->Signal(SIGTERM);
    const auto status = child->Wait(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(ExitCodeOf(*status), 0);
    EXPECT_THAT(ReadText(SettingsPath()), ::testing::HasSubstr("XPos="));
}

// How the run is ended while the upload is under way: a signal, or the display
// killed (0).
class InterruptedWindowRunTest : public WindowProgramTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedWindowRunTest, LeavesNothingOnTheServer) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    if (!OnPath("Xvfb") || !OnPath("xdotool")) {
        GTEST_SKIP() << "Xvfb or xdotool missing";
    }
    const int signal = GetParam();
    VirtualDisplay display(dir);
    ASSERT_TRUE(display.Ready());
    WriteSettings(servers);
    auto child = Start(DisplayEnvironment(display));
    ASSERT_TRUE(ClickStart(display)) << ReadText(dir.File("err"));
    ASSERT_TRUE(WaitForRemoteFile(servers));
    std::this_thread::sleep_for(300ms);

    const auto before = std::chrono::steady_clock::now();
    if (signal == 0) {
        display.Kill();
    } else {
        child->Signal(signal);
    }
    const auto status = child->Wait(10s);
    ASSERT_TRUE(status.has_value());
    // Within the closing allowance of 5 s, with room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 7s);
    EXPECT_FALSE(RemoteFileLeft(servers));
    if (signal == 0) {
        // Qt ends the program itself, with its own status and message.
        EXPECT_EQ(ExitCodeOf(*status), 1);
        EXPECT_THAT(ReadText(dir.File("err")), ::testing::HasSubstr("X11 connection broke"));
    } else {
        EXPECT_EQ(ExitCodeOf(*status), 0);
        // Closed as by the close box: the position is saved.
        EXPECT_THAT(ReadText(SettingsPath()), ::testing::HasSubstr("XPos="));
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, InterruptedWindowRunTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, 0), [](const auto& info) {
                             switch (info.param) {
                                 case SIGTERM:
                                     return std::string("Sigterm");
                                 case SIGINT:
                                     return std::string("Sigint");
                                 case SIGHUP:
                                     return std::string("Sighup");
                             }
                             return std::string("DisplayKilled");
                         });

}  // namespace
}  // namespace quindle::test
