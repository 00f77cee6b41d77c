// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Two copies of the program started from one folder, both saving their settings and
// logging runs at once: the settings file parses whole with every key at every
// moment, the password always opens, and the log holds whole entries only, each
// copy's in its own order.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "adapters/sodium/sodium_secret_protector.h"
#include "core/ini_file.h"
#include "core/results_log.h"
#include "core/settings_file.h"
#include "core/test_settings.h"
#include "tests/support/settings_test_support.h"

namespace quindle::test {
namespace {

using namespace std::chrono_literals;

constexpr int kRounds = 100;
const char* const kCopies[] = {"copy-a", "copy-bb"};

const std::pair<const char*, const char*> kEveryKey[] = {
    {"Download", "DownloadFileURL"},
    {"Download", "DownloadFileSize"},
    {"Download", "DoTest"},
    {"Upload", "FTPHost"},
    {"Upload", "FTPPort"},
    {"Upload", "FTPUser"},
    {"Upload", "FTPPass"},
    {"Upload", "FTPDir"},
    {"Upload", "DoTest"},
    {"Misc", "MaxKbps"},
    {"Misc", "MaxTestTime"},
    {"Misc", "SaveResults"},
    {"Program", "XPos"},
    {"Program", "YPos"},
};

pid_t StartCopy(const std::string& settings, const std::string& log, const char* name) {
    const pid_t child = fork();
    if (child == 0) {
        execl(QUINDLE_COPY_HELPER, QUINDLE_COPY_HELPER, settings.c_str(), log.c_str(), name,
              std::to_string(kRounds).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// The keys the text lacks, or "" when every one is there.
std::string MissingKeys(const std::string& text) {
    const IniFile ini(text);
    std::string missing;
    for (const auto& [section, key] : kEveryKey) {
        if (!ini.Find(section, key)) {
            missing += std::string(section) + "/" + key + " ";
        }
    }
    return missing;
}

TEST(TwoCopiesTest, SettingsStayWholeAndLogEntriesNeverInterleave) {
    TempDir dir;
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    const std::string settingsPath = dir.File("quindle.ini");
    const std::string logPath = dir.File("quindle.log");
    {
        SodiumSecretProtector protector(DefaultSecretKeyPath());
        SettingsFile settings(settingsPath, protector);
        const TestSettingsRecord record{.DownloadFileURL = "http://127.0.0.1:1/f",
                                        .DownloadFileSize = 1000,
                                        .FTPHost = "host",
                                        .FTPUser = "user",
                                        .FTPPass = "secret of both",
                                        .FTPDir = "dir",
                                        .FTPPort = 21,
                                        .UploadURL = {},
                                        .MaxKbps = 1000,
                                        .MaxTestTime = 10,
                                        .DoDownloadTest = true,
                                        .DoUploadTest = true,
                                        .SaveResults = true};
        settings.WriteTestSettings(record);
        settings.WriteWindowPosition(0, 0);
    }

    pid_t copies[2];
    for (int c = 0; c < 2; ++c) {
        copies[c] = StartCopy(settingsPath, logPath, kCopies[c]);
        ASSERT_GT(copies[c], 0);
    }
    // Reads the file as a third copy starting up would, until both have finished.
    int running = 2;
    int status[2] = {0, 0};
    int reads = 0;
    const auto giveUpAt = std::chrono::steady_clock::now() + 15s;
    while (running > 0 && std::chrono::steady_clock::now() < giveUpAt) {
        const std::string missing = MissingKeys(ReadText(settingsPath));
        ASSERT_EQ(missing, "") << "after " << reads << " reads";
        ++reads;
        for (int c = 0; c < 2; ++c) {
            if (copies[c] > 0 && waitpid(copies[c], &status[c], WNOHANG) == copies[c]) {
                copies[c] = 0;
                --running;
            }
        }
        std::this_thread::sleep_for(1ms);
    }
    for (int c = 0; c < 2; ++c) {
        if (copies[c] > 0) {
            kill(copies[c], SIGKILL);
            waitpid(copies[c], &status[c], 0);
        }
        EXPECT_TRUE(WIFEXITED(status[c]) && WEXITSTATUS(status[c]) == 0) << kCopies[c];
    }

    const std::string log = ReadText(logPath);
    int next[2] = {0, 0};
    for (size_t at = 0; at < log.size();) {
        const std::string head = "Test performed on ";
        ASSERT_EQ(log.compare(at, head.size(), head), 0) << "entry broken at byte " << at;
        const int c = log.compare(at + head.size(), 7, "copy-bb") == 0 ? 1 : 0;
        ASSERT_LT(next[c], kRounds);
        const std::string expected =
            FormatLogEntry({kCopies[c], std::to_string(next[c]), true, "1 Kbits/sec",
                            "0 KBytes/sec", true, "2 Kbits/sec", "0 KBytes/sec"});
        ASSERT_EQ(log.compare(at, expected.size(), expected), 0) << "entry broken at byte " << at;
        at += expected.size();
        ++next[c];
    }
    EXPECT_EQ(next[0], kRounds);
    EXPECT_EQ(next[1], kRounds);
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quindle::test
