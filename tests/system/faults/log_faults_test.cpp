// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A results log that cannot be written, seen through the window: the warning box
// names the log file, the run still shows its results, and the entries already in
// the log stay as they were, with no half entry after them.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/results_log.h"
#include "tests/support/main_window_fixture.h"

namespace quindle::test {
namespace {

constexpr uid_t kNobody = 65534;

// While it lives, files may grow only to maxBytes, as on a nearly full disk; a write
// past it fails with EFBIG instead of killing the process.
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t maxBytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{maxBytes, old_.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// While it lives, the process acts as the ordinary user 65534 when it runs as root
// (root writes where others may not); it keeps root as its saved user to return to.
class ScopedOrdinaryUser {
  public:
    ScopedOrdinaryUser() : wasRoot_(geteuid() == 0) {
        if (wasRoot_) {
            EXPECT_EQ(setegid(kNobody), 0);
            EXPECT_EQ(seteuid(kNobody), 0);
        }
    }
    ~ScopedOrdinaryUser() {
        if (wasRoot_) {
            EXPECT_EQ(seteuid(0), 0);
            EXPECT_EQ(setegid(0), 0);
        }
    }

  private:
    bool wasRoot_;
};

const std::string kEarlier =
    FormatLogEntry({"1/1/26", "1:00:00 AM", true, "1 Kbits/sec", "0 KBytes/sec", false, "", ""});

struct LogFaultCase {
    const char* name;
    // Prepares the folder that holds the log; returns the program file to run as.
    std::function<std::string(const std::string& folder)> prepare;
    // Runs the Start click under the fault.
    std::function<void(const std::function<void()>&)> during;
    bool earlierEntryKept;
};

void PrintTo(const LogFaultCase& c, std::ostream* out) {
    *out << c.name;
}

void Plainly(const std::function<void()>& run) {
    run();
}

void AsOrdinaryUser(const std::function<void()>& run) {
    ScopedOrdinaryUser user;
    run();
}

const char kProgram[] = "/quindle-under-test";

std::string WithEarlierEntry(const std::string& folder, mode_t logMode, mode_t folderMode) {
    std::ofstream(folder + "/quindle.log", std::ios::binary) << kEarlier;
    chmod((folder + "/quindle.log").c_str(), logMode);
    chmod(folder.c_str(), folderMode);
    return folder + kProgram;
}

const LogFaultCase kLogFaults[] = {
    {"FolderIsARegularFile",
     [](const std::string& folder) {
         std::ofstream(folder + "/plain") << "not a folder";
         return folder + "/plain" + kProgram;
     },
     Plainly, false},
    {"LogIsADevice",
     [](const std::string& folder) {
         std::filesystem::create_symlink("/dev/full", folder + "/quindle.log");
         return folder + kProgram;
     },
     Plainly, false},
    {"LogIsAPipeNobodyReads",
     [](const std::string& folder) {
         mkfifo((folder + "/quindle.log").c_str(), 0644);
         return folder + kProgram;
     },
     Plainly, false},
    {"ReadOnlyFolderWithoutLog",
     [](const std::string& folder) {
         chmod(folder.c_str(), 0555);
         return folder + kProgram;
     },
     AsOrdinaryUser, false},
    {"ReadOnlyFolderAndLog",
     [](const std::string& folder) { return WithEarlierEntry(folder, 0444, 0555); }, AsOrdinaryUser,
     true},
    {"DiskFullInMidEntry",
     [](const std::string& folder) { return WithEarlierEntry(folder, 0644, 0700); },
     [](const auto& run) {
         ScopedFileSizeLimit full(kEarlier.size() + 40);  // room for part of the entry
         run();
     },
     true},
};

class LogFaultTest : public MainWindowTest, public ::testing::WithParamInterface<LogFaultCase> {
  protected:
    ~LogFaultTest() override { chmod(folder.path().toUtf8().constData(), 0700); }
};

TEST_P(LogFaultTest, WarnsWithTheLogsPathAndKeepsEarlierEntries) {
    const LogFaultCase& c = GetParam();
    WriteSettings(
        "[Download]\nDoTest=1\nDownloadFileURL=http://x/f\nDownloadFileSize=312500\n"
        "[Misc]\nSaveResults=1\nHistory=0\n");  // the history's own faults are its own
    net.bodySize = 312500;
    net.chunk = 3125;
    PaceTransfers(312500, 0);
    programFile = c.prepare(folder.path().toStdString());
    OpenWindow();
    const std::string log = window->LogFilePath();

    c.during([this] { Click("StartBtn"); });

    EXPECT_EQ(
        notifier.events,
        (std::vector<std::string>{
            "beep:exclamation",
            "box:warning:The results could not be written to the log file \"" + log + "\"."}));
    EXPECT_EQ(Text("lblKbpsDown"), "2.5 Mbits/sec");
    EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
    EXPECT_TRUE(IsIdle());
    if (c.earlierEntryKept) {
        EXPECT_EQ(ReadFile("quindle.log"), kEarlier);
        // Once there is room again, the next entry follows the earlier one whole.
        chmod(folder.path().toUtf8().constData(), 0700);
        chmod(File("quindle.log").c_str(), 0644);
        net.readOffset = 0;
        PaceTransfers(312500, 0);
        Click("StartBtn");
        const std::string after = ReadFile("quindle.log");
        EXPECT_TRUE(after.starts_with(kEarlier + "Test performed on ")) << after;
        EXPECT_TRUE(after.ends_with(std::string(71, '=') + "\r\n")) << after;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, LogFaultTest, ::testing::ValuesIn(kLogFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quindle::test
