// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/settings_test_support.h"

namespace quindle {
namespace {

const std::string kRule(71, '=');

struct FormatCase {
    const char* name;
    LogEntryTexts texts;
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class FormatLogEntryTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatLogEntryTest, BuildsTheFiveLines) {
    EXPECT_EQ(FormatLogEntry(GetParam().texts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FormatLogEntryTest,
    testing::Values(FormatCase{"BothTests",
                               {"1/15/04", "9:16:56 PM", true, "1.5 Mbits/sec", "187 KBytes/sec",
                                true, "256 Kbits/sec", "32 KBytes/sec"},
                               "Test performed on 1/15/04 at 9:16:56 PM\r\n"
                               "\r\n"
                               "Download Speed: 1.5 Mbits/sec   (187 KBytes/sec)\r\n"
                               "Upload Speed:   256 Kbits/sec   (32 KBytes/sec)\r\n" +
                                   kRule + "\r\n"},
                    FormatCase{"UploadOff",
                               {"2/3/26", "10:00:01 AM", true, "640 Kbits/sec", "80 KBytes/sec",
                                false, "ignored", "ignored"},
                               "Test performed on 2/3/26 at 10:00:01 AM\r\n"
                               "\r\n"
                               "Download Speed: 640 Kbits/sec   (80 KBytes/sec)\r\n"
                               "Upload Speed Test Not Performed\r\n" +
                                   kRule + "\r\n"},
                    FormatCase{"DownloadOffUploadSkipped",
                               {"24.12.2026", "04:05:06", false, "", "", true, "0 Kbits/sec",
                                "0 KBytes/sec"},
                               "Test performed on 24.12.2026 at 04:05:06\r\n"
                               "\r\n"
                               "Download Speed Test Not Performed\r\n"
                               "Upload Speed:   0 Kbits/sec   (0 KBytes/sec)\r\n" +
                                   kRule + "\r\n"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

class AppendLogEntryTest : public testing::Test {
  protected:
    test::TempDir dir_;
    const std::string log_ = dir_.File("quindle.log");
};

TEST_F(AppendLogEntryTest, CreatesTheLogAndAppendsBelowWhatIsThere) {
    const std::string first =
        FormatLogEntry({"1/1/26", "1:00:00 AM", true, "1", "2", true, "3", "4"});
    const std::string second =
        FormatLogEntry({"1/2/26", "2:00:00 AM", false, "", "", true, "5", "6"});

    ASSERT_TRUE(AppendLogEntry(log_, first));
    EXPECT_EQ(test::ReadText(log_), first);
    struct stat info {};
    ASSERT_EQ(stat(log_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0111, 0u) << "a log is not a program";

    ASSERT_TRUE(AppendLogEntry(log_, second));
    EXPECT_EQ(test::ReadText(log_), first + second);
}

TEST_F(AppendLogEntryTest, ReportsAnEntryThatCouldNotBeWritten) {
    const std::string entry = FormatLogEntry({});
    for (const std::string& path :
         {dir_.File("missing-folder/quindle.log"), dir_.Path(), std::string("/dev/full")}) {
        EXPECT_FALSE(AppendLogEntry(path, entry)) << path;
    }
}

// An entry that does not fit (the disk as good as full: a file-size limit) leaves the
// place as it was: an earlier log unchanged, and no empty file where there was none.
TEST_F(AppendLogEntryTest, AnEntryThatDoesNotFitLeavesThePlaceAsItWas) {
    const std::string earlier =
        FormatLogEntry({"1/1/26", "1:00:00 AM", true, "1", "2", false, "", ""});
    const std::string entry =
        FormatLogEntry({"1/2/26", "2:00:00 AM", true, "3", "4", false, "", ""});
    const std::string fresh = dir_.File("fresh.log");
    test::WriteText(log_, earlier);
    const auto outcome = test::RunWithFileSizeLimit(earlier.size() + 10, [&] {
        return !AppendLogEntry(log_, entry) && test::ReadText(log_) == earlier &&
               !AppendLogEntry(fresh, std::string(earlier.size() + 11, 'x')) &&
               access(fresh.c_str(), F_OK) != 0;
    });
    EXPECT_EQ(outcome, test::ChildOutcome::Passed);
    EXPECT_EQ(test::ReadText(log_), earlier);
    EXPECT_NE(access(fresh.c_str(), F_OK), 0) << "an empty file left behind";
}

// Every entry of two programs logging at once must come out whole: the file is a
// sequence of complete entries, each program's in its own order.
TEST_F(AppendLogEntryTest, TwoProcessesAppendingAtOnceNeverInterleave) {
    constexpr int kEntriesPerChild = 400;
    auto entryOf = [](char child, int n) {
        // Entries of different lengths, some larger than a pipe's atomic write.
        return FormatLogEntry({std::string(1 + (n % 7) * 1000, child), std::to_string(n), true, "1",
                               "2", false, "", ""});
    };
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            bool ok = true;
            for (int n = 0; n < kEntriesPerChild; ++n) {
                ok = AppendLogEntry(log_, entryOf("ab"[c], n)) && ok;
            }
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string log = test::ReadText(log_);
    int next[2] = {0, 0};
    size_t at = 0;
    while (at < log.size()) {
        const size_t dateAt = at + std::string("Test performed on ").size();
        ASSERT_LT(dateAt, log.size());
        const int c = log[dateAt] == 'a' ? 0 : 1;
        ASSERT_LT(next[c], kEntriesPerChild);
        const std::string expected = entryOf("ab"[c], next[c]);
        ASSERT_EQ(log.compare(at, expected.size(), expected), 0) << "entry broken at byte " << at;
        at += expected.size();
        ++next[c];
    }
    EXPECT_EQ(next[0], kEntriesPerChild);
    EXPECT_EQ(next[1], kEntriesPerChild);
}

}  // namespace
}  // namespace quindle
