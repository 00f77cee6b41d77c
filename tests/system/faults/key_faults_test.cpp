// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The key that protects the password damaged, unreadable or no longer the user's own
// private file after the password was saved: the settings still read (the password as
// empty, everything else as saved), nothing crashes, and a later save keeps the
// password out of the file in the clear and says that it left it out.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "adapters/sodium/sodium_secret_protector.h"
#include "core/settings_file.h"
#include "core/test_settings.h"
#include "tests/support/settings_test_support.h"

namespace quindle::test {
namespace {

struct KeyFault {
    const char* name;
    std::function<void(const std::string& keyPath)> damage;
    bool asOrdinaryUser;
    bool stillAKey = false;  // a usable key of its own: a new password is protected with it
};

void PrintTo(const KeyFault& c, std::ostream* out) {
    *out << c.name;
}

void Replace(const std::string& keyPath, const std::string& content) {
    std::filesystem::remove(keyPath);
    WriteText(keyPath, content);
    chmod(keyPath.c_str(), 0600);
}

const KeyFault kKeyFaults[] = {
    {"Empty", [](const auto& key) { Replace(key, ""); }, false},
    {"CutShort", [](const auto& key) { Replace(key, std::string(31, 'k')); }, false},
    {"TooLong", [](const auto& key) { Replace(key, std::string(33, 'k')); }, false},
    {"AnotherKey", [](const auto& key) { Replace(key, std::string(32, 'k')); }, false, true},
    {"ADirectory",
     [](const auto& key) {
         std::filesystem::remove(key);
         std::filesystem::create_directory(key);
     },
     false},
    {"Unreadable", [](const auto& key) { chmod(key.c_str(), 0); }, true},
    // The right key, but not the user's own private file: another user could have put
    // it there, or can read it.
    {"ALinkToTheKey",
     [](const auto& key) {
         std::filesystem::rename(key, key + ".real");
         std::filesystem::create_symlink(key + ".real", key);
     },
     false},
    {"GroupMayRead", [](const auto& key) { chmod(key.c_str(), 0640); }, false},
    {"OthersMayRead", [](const auto& key) { chmod(key.c_str(), 0604); }, false},
    {"AnotherUsersFile", [](const auto& key) { ASSERT_EQ(chown(key.c_str(), 65534, 65534), 0); },
     false},
    {"FolderOthersMayWrite",
     [](const auto& key) { chmod(std::filesystem::path(key).parent_path().c_str(), 01777); },
     false},
    {"FolderTheGroupMayWrite",
     [](const auto& key) { chmod(std::filesystem::path(key).parent_path().c_str(), 0770); }, false},
};

class KeyFaultTest : public ::testing::TestWithParam<KeyFault> {
  protected:
    void SetUp() override { setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1); }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }
    TempDir dir;
};

TEST_P(KeyFaultTest, PasswordReadsAsEmptyAndIsNeverWrittenInTheClear) {
    const std::string settingsPath = dir.File("quindle.ini");
    const TestSettingsRecord saved{.DownloadFileURL = "http://127.0.0.1:1/f",
                                   .DownloadFileSize = 1000,
                                   .FTPHost = "host",
                                   .FTPUser = "user",
                                   .FTPPass = "s3cret word",
                                   .FTPDir = "dir",
                                   .FTPPort = 2121,
                                   .UploadURL = {},
                                   .MaxKbps = 900,
                                   .MaxTestTime = 7,
                                   .DoDownloadTest = true,
                                   .DoUploadTest = true,
                                   .SaveResults = true};
    {
        SodiumSecretProtector protector(DefaultSecretKeyPath());
        SettingsFile(settingsPath, protector).WriteTestSettings(saved);
    }
    chmod(dir.Path().c_str(), 0777);  // the ordinary user saves the settings here
    chmod(dir.File("data").c_str(), 0755);
    chmod(dir.File("data/quindle").c_str(), 0755);
    chmod(settingsPath.c_str(), 0666);
    if (getuid() != 0 && std::string(GetParam().name) == "AnotherUsersFile") {
        GTEST_SKIP() << "only root can give a file away";
    }
    GetParam().damage(DefaultSecretKeyPath());

    const auto check = [&] {
        SodiumSecretProtector protector(DefaultSecretKeyPath());
        SettingsFile settings(settingsPath, protector);
        TestSettingsRecord record;
        settings.ReadSettings(record, {0, 0});
        TestSettingsRecord expected = saved;
        expected.FTPPass.clear();
        const bool readBack = record.FTPPass.empty() && record.FTPHost == expected.FTPHost &&
                              record.FTPPort == expected.FTPPort &&
                              record.MaxTestTime == expected.MaxTestTime &&
                              record.DownloadFileURL == expected.DownloadFileURL;
        record.FTPPass = "typed again";
        const bool toldRightly =
            (settings.WriteTestSettings(record) == PasswordWrite::LeftOut) != GetParam().stillAKey;
        const std::string text = ReadText(settingsPath);
        return readBack && toldRightly && text.find("typed again") == std::string::npos &&
               text.find("s3cret") == std::string::npos && text.find("FTPHost=host") != text.npos;
    };
    if (!GetParam().asOrdinaryUser) {
        EXPECT_TRUE(check());
        return;
    }
    const ChildOutcome outcome = RunAsOrdinaryUser(check);
    if (outcome == ChildOutcome::CannotPrepare) {
        GTEST_SKIP() << "cannot act as an ordinary user here";
    }
    EXPECT_EQ(outcome, ChildOutcome::Passed);
}

INSTANTIATE_TEST_SUITE_P(Faults, KeyFaultTest, ::testing::ValuesIn(kKeyFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quindle::test
