// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A disk that is really full: a small tmpfs of the test's own, mounted in a mount
// namespace of a child process (so it goes with the child, whatever happens), filled
// to the last page. A settings write is refused with the file's path and changes
// nothing; a log entry that only partly fits is taken back, so the log keeps the
// entries it had. Needs the rights to mount; skipped without them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "adapters/sodium/sodium_secret_protector.h"
#include "core/results_log.h"
#include "core/settings_file.h"
#include "core/test_settings.h"
#include "tests/support/settings_test_support.h"

namespace quindle::test {
namespace {

constexpr size_t kPage = 4096;

// Writes until the filesystem has no page left.
void FillUp(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string chunk(kPage, 'f');
    while (fd >= 0 && write(fd, chunk.data(), chunk.size()) > 0) {
    }
    close(fd);
}

// Runs check in a child on a fresh 64 KiB tmpfs mounted at folder, once prepare has
// written what it needs there and the rest has been filled.
ChildOutcome OnAFullDisk(const std::string& folder, const std::function<bool()>& prepare,
                         const std::function<bool()>& check) {
    return RunInChild(
        [&folder] {
            return unshare(CLONE_NEWNS) == 0 &&
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
        },
        [&] {
            const bool prepared = prepare();
            FillUp(folder + "/filler");
            return prepared && check();
        });
}

class FullDiskTest : public ::testing::Test {
  protected:
    void Expect(const std::function<bool()>& prepare, const std::function<bool()>& check) {
        const ChildOutcome outcome = OnAFullDisk(dir.Path(), prepare, check);
        if (outcome == ChildOutcome::CannotPrepare) {
            GTEST_SKIP() << "cannot mount a filesystem of the test's own here";
        }
        EXPECT_EQ(outcome, ChildOutcome::Passed);
    }
    std::string File(const std::string& name) const { return dir.File(name); }
    TempDir dir;
};

TEST_F(FullDiskTest, SettingsWriteIsRefusedWithThePathAndChangesNothing) {
    const std::string path = File("quindle.ini");
    const std::string before = "[Misc]\nMaxKbps=5\n";
    Expect(
        [&] {
            WriteText(path, before);
            return ReadText(path) == before;
        },
        [&] {
            SodiumSecretProtector protector(File("no-key-here"));
            SettingsFile settings(path, protector);
            TestSettingsRecord record;
            record.FTPHost = std::string(2 * kPage, 'h');  // needs a page of its own
            int refused = 0;
            for (int operation = 0; operation < 2; ++operation) {
                try {
                    if (operation == 0) {
                        settings.WriteTestSettings(record);
                    } else {
                        settings.WriteWindowPosition(1, 2);
                    }
                } catch (const SettingsWriteError& error) {
                    refused += error.Path() == path ? 1 : 0;
                }
            }
            settings.ReadSettings(record, {0, 0});
            return refused >= 1 && ReadText(path).starts_with(before) && record.MaxKbps == 5 &&
                   TempDir::NamesIn(dir.Path()) ==
                       std::vector<std::string>{"filler", "quindle.ini"};
        });
}

TEST_F(FullDiskTest, LogEntryThatOnlyPartlyFitsIsTakenBack) {
    const std::string path = File("quindle.log");
    // Earlier entries that end 40 bytes short of a page: the next entry starts to fit.
    std::string earlier = FormatLogEntry({"1/1/26", "1:00:00 AM", true, "1", "2", false, "", ""});
    earlier = FormatLogEntry({std::string(kPage - 40 - earlier.size() + 6, 'd'), "1:00:00 AM", true,
                              "1", "2", false, "", ""});
    const std::string entry =
        FormatLogEntry({"2/2/26", "2:00:00 AM", true, "3", "4", true, "5", "6"});
    Expect(
        [&] {
            WriteText(path, earlier);
            return earlier.size() == kPage - 40;
        },
        [&] { return !AppendLogEntry(path, entry) && ReadText(path) == earlier; });
}

}  // namespace
}  // namespace quindle::test
