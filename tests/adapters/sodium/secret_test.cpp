// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "adapters/sodium/sodium_secret_protector.h"
#include "core/test_settings.h"
#include "tests/core/settings_fixture.h"

namespace quindle {
namespace {

using test::ReadText;
using test::WriteText;

class SettingsPasswordTest : public test::SettingsFileTest {
  protected:
    std::string StoredPassword() const {
        const std::string text = ReadText(Path());
        const size_t start = text.find("FTPPass=") + 8;
        return text.substr(start, text.find('\n', start) - start);
    }
};

TEST_F(SettingsPasswordTest, WrittenPasswordIsNeverInTheClear) {
    settings = test::Defaults();
    settings.FTPPass = "s3cret word";
    EXPECT_EQ(File().WriteTestSettings(settings), PasswordWrite::Saved);
    EXPECT_EQ(ReadText(Path()).find("s3cret"), std::string::npos);
    EXPECT_TRUE(protector->IsProtected(StoredPassword()));
    settings = {};
    Read();
    EXPECT_EQ(settings.FTPPass, "s3cret word");
}

// A password from the original platform keeps its 8-bit bytes through protection.
TEST_F(SettingsPasswordTest, PlainPasswordIsTakenThenProtected) {
    WriteText(Path(), "[Upload]\nFTPPass = hunter2\xE4\x80\n");
    Read();
    EXPECT_EQ(settings.FTPPass, "hunter2\xE4\x80");
    File().WriteTestSettings(settings);
    EXPECT_EQ(ReadText(Path()).find("hunter2"), std::string::npos);
    settings = {};
    Read();
    EXPECT_EQ(settings.FTPPass, "hunter2\xE4\x80");
}

// Every write protects a password typed into the file by hand, the window's position
// write at closing too; one that is already protected keeps its bytes.
TEST_F(SettingsPasswordTest, PositionWriteProtectsAHandTypedPassword) {
    WriteText(Path(), "[Upload]\nFTPPass=hunter2\n[Program]\nXPos=1\n");
    File().WriteWindowPosition(5, 6);
    const std::string stored = StoredPassword();
    EXPECT_EQ(ReadText(Path()).find("hunter2"), std::string::npos);
    EXPECT_TRUE(protector->IsProtected(stored));
    Read();
    EXPECT_EQ(settings.FTPPass, "hunter2");
    File().WriteWindowPosition(7, 8);
    EXPECT_EQ(StoredPassword(), stored);
}

// Without a usable key a hand-typed password stays as the user wrote it: a position
// write has nothing to put in its place.
TEST_F(SettingsPasswordTest, PositionWriteWithoutAKeyLeavesAHandTypedPassword) {
    ASSERT_EQ(mkdir(dir.File("data").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("data/quindle").c_str(), 0700), 0);
    WriteText(DefaultSecretKeyPath(), "short");
    WriteText(Path(), "[Upload]\nFTPPass=hunter2\n");
    File().WriteWindowPosition(5, 6);
    EXPECT_EQ(ReadText(Path()), "[Upload]\nFTPPass=hunter2\n[Program]\nXPos=5\nYPos=6\n");
}

// The protected form is longer than the limit on text; the limit is the password's.
TEST_F(SettingsPasswordTest, LongPasswordsKeepUpToTheTextLimit) {
    for (const size_t length : {size_t{2047}, size_t{3000}}) {
        settings.FTPPass = std::string(length, 'p');
        File().WriteTestSettings(settings);
        settings = {};
        Read();
        EXPECT_EQ(settings.FTPPass, std::string(2047, 'p')) << length;
    }
}

TEST_F(SettingsPasswordTest, ValueThatDoesNotOpenReadsAsNoPassword) {
    const std::string good = protector->Protect("secret").value();
    std::string damaged = good;
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    SodiumSecretProtector stranger(dir.File("other/secret.key"));
    const std::string otherKey = stranger.Protect("secret").value();
    const std::string marker = good.substr(0, good.find('}') + 1);
    for (const std::string& stored :
         {damaged, otherKey, marker, marker + "!!!!", marker + "AAAA", good.substr(0, 30)}) {
        WriteText(Path(), "[Upload]\nFTPPass=" + stored + "\n");
        settings.FTPPass = "left over";
        Read();
        EXPECT_EQ(settings.FTPPass, "") << stored;
    }
}

// Without a usable key nothing is protected: the password is left out, the rest saved.
TEST_F(SettingsPasswordTest, UnusableKeyWritesNoPasswordButEverythingElse) {
    const std::string keyPath = DefaultSecretKeyPath();
    ASSERT_EQ(mkdir(dir.File("data").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("data/quindle").c_str(), 0700), 0);
    WriteText(keyPath, "short");
    settings = test::Defaults();
    settings.FTPPass = "s3cret";
    settings.FTPHost = "127.0.0.1";
    EXPECT_EQ(File().WriteTestSettings(settings), PasswordWrite::LeftOut);
    EXPECT_EQ(StoredPassword(), "");
    EXPECT_NE(ReadText(Path()).find("FTPHost=127.0.0.1\n"), std::string::npos);
    EXPECT_EQ(ReadText(keyPath), "short");
    EXPECT_EQ(settings.FTPPass, "s3cret");
}

class SecretProtectorTest : public testing::Test {
  protected:
    std::string KeyPath() const { return dir.File("data/quindle/secret.key"); }
    test::TempDir dir;
};

TEST_F(SecretProtectorTest, FirstProtectMakesAPrivateKey) {
    SodiumSecretProtector protector(KeyPath());
    test::TempDir elsewhere;
    const auto foreign = SodiumSecretProtector(elsewhere.File("secret.key")).Protect("s");
    EXPECT_EQ(protector.Unprotect(foreign.value()), std::nullopt);
    EXPECT_EQ(access(KeyPath().c_str(), F_OK), -1) << "opening must not make a key";

    const auto first = protector.Protect("s");
    const auto second = protector.Protect("s");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second) << "each value needs its own nonce";
    EXPECT_EQ(test::FileMode(KeyPath()), 0600u);
    EXPECT_EQ(test::FileMode(dir.File("data/quindle")), 0700u);
    EXPECT_EQ(test::FileMode(dir.File("data")), 0700u);
    EXPECT_EQ(ReadText(KeyPath()).size(), 32u);
    EXPECT_EQ(SodiumSecretProtector(KeyPath()).Unprotect(*first), "s");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"data"});
    EXPECT_EQ(test::TempDir::NamesIn(dir.File("data/quindle")),
              std::vector<std::string>{"secret.key"});
}

TEST_F(SecretProtectorTest, ExistingKeyIsUsedNotReplaced) {
    const std::string key(32, 'k');
    ASSERT_EQ(mkdir(dir.File("data").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("data/quindle").c_str(), 0700), 0);
    WriteText(KeyPath(), key);
    ASSERT_EQ(chmod(KeyPath().c_str(), 0600), 0);
    const auto sealed = SodiumSecretProtector(KeyPath()).Protect("s");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(ReadText(KeyPath()), key);
    EXPECT_EQ(SodiumSecretProtector(KeyPath()).Unprotect(*sealed), "s");
}

TEST_F(SecretProtectorTest, UnusableKeyFileGivesNoProtectionAndStays) {
    ASSERT_EQ(mkdir(dir.File("data").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("data/quindle").c_str(), 0755), 0);
    for (const std::string& content : {std::string(), std::string(31, 'k'), std::string(33, 'k')}) {
        WriteText(KeyPath(), content);
        EXPECT_EQ(SodiumSecretProtector(KeyPath()).Protect("s"), std::nullopt) << content.size();
        EXPECT_EQ(ReadText(KeyPath()), content);
    }
    unlink(KeyPath().c_str());
    ASSERT_EQ(mkdir(KeyPath().c_str(), 0755), 0);
    EXPECT_EQ(SodiumSecretProtector(KeyPath()).Protect("s"), std::nullopt);

    rmdir(KeyPath().c_str());
    WriteText(KeyPath(), std::string(32, 'k'));
    chmod(KeyPath().c_str(), 0);
    chmod(dir.Path().c_str(), 0755);
    const auto outcome = test::RunAsOrdinaryUser(
        [this] { return !SodiumSecretProtector(KeyPath()).Protect("s").has_value(); });
    if (outcome == test::ChildOutcome::CannotPrepare) {
        GTEST_SKIP() << "cannot act as an ordinary user here";
    }
    EXPECT_EQ(outcome, test::ChildOutcome::Passed) << "an unreadable key";
    EXPECT_EQ(ReadText(KeyPath()), std::string(32, 'k'));
}

// Copies of the program started together all end up with the one key on disk.
TEST_F(SecretProtectorTest, CopiesStartedTogetherShareOneKey) {
    constexpr int kCopies = 4;
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(3);
            const auto sealed = SodiumSecretProtector(KeyPath()).Protect("s" + std::to_string(i));
            WriteText(dir.File("sealed" + std::to_string(i)), sealed.value_or(""));
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        waitpid(child, nullptr, 0);
    }
    SodiumSecretProtector protector(KeyPath());
    for (int i = 0; i < kCopies; ++i) {
        EXPECT_EQ(protector.Unprotect(ReadText(dir.File("sealed" + std::to_string(i)))),
                  "s" + std::to_string(i));
    }
}

TEST(SecretKeyPathTest, FollowsTheUsersDataFolder) {
    struct Case {
        const char* xdgDataHome;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/quindle/secret.key"},
        {"relative/data", "/h", "/h/.local/share/quindle/secret.key"},
        {"", "/h", "/h/.local/share/quindle/secret.key"},
        {nullptr, "/home/u", "/home/u/.local/share/quindle/secret.key"},
    };
    const std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        c.xdgDataHome ? setenv("XDG_DATA_HOME", c.xdgDataHome, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(DefaultSecretKeyPath(), c.expected);
    }
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace quindle
