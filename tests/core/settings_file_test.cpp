// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/settings_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "core/test_settings.h"
#include "tests/core/settings_fixture.h"

namespace quindle {
namespace {

using test::Defaults;
using test::ExpectSettings;
using test::ReadText;
using test::SettingsFileTest;
using test::WriteText;

TEST(ParseSettingsIntegerTest, DecimalAndBothHexFormsWithinSigned32Bits) {
    struct Case {
        const char* text;
        int32_t expected;  // -7 is the fallback
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+42", 42},
        {"0015", 15},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", -7},
        {"-2147483649", -7},
        {"99999999999999999999999", -7},
        {"$15", 21},
        {"$7fffffff", INT32_MAX},
        {"$80000000", -7},
        {"-$15", -21},
        {"0x15", 21},
        {"0X1f", 31},
        {"0x", -7},
        {"0x-1", -7},
        {"0x+1", -7},
        {"0xg", -7},
        {"-0x15", -7},
        {"$", -7},
        {"$$1", -7},
        {"", -7},
        {"-", -7},
        {"--1", -7},
        {"12abc", -7},
        {"1e3", -7},
        {"1.5", -7},
        {"yes", -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseSettingsInteger(c.text, -7), c.expected) << '"' << c.text << '"';
    }
}

struct ReadCase {
    const char* name;
    std::string text;
    std::function<void(TestSettingsRecord&)> change;
    WindowPosition position{100, 200};
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsReadTest : public SettingsFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsWhatTheFileSaysAndDefaultsElsewhere) {
    WriteText(Path(), GetParam().text);
    TestSettingsRecord expected = Defaults();
    if (GetParam().change) {
        GetParam().change(expected);
    }
    EXPECT_EQ(Read(), GetParam().position);
    ExpectSettings(settings, expected);
}

const std::string kEveryKey =
    "[Download]\nDownloadFileURL=http://127.0.0.1/f.bin\nDownloadFileSize=500000\nDoTest=1\n"
    "[Upload]\nFTPHost=127.0.0.1\nFTPPort=2121\nFTPUser=me\nFTPPass=plain pw\nFTPDir=/in\n"
    "DoTest=1\n[Misc]\nMaxKbps=8000\nMaxTestTime=30\nSaveResults=1\n[Program]\nXPos=-5\n"
    "YPos=$10\n";

std::string Junk() {
    std::string junk(std::string("\0\xFF\xFE[\n=\n[]\n\x01=\x02\n\r\r\n", 16));
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i) {
        junk += static_cast<char>(random() % 256);
    }
    return junk + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReadTest,
    testing::Values(
        ReadCase{"EmptyFile", "", nullptr},
        ReadCase{"EveryKey",
                 kEveryKey,
                 [](TestSettingsRecord& s) {
                     s.DownloadFileURL = "http://127.0.0.1/f.bin";
                     s.DownloadFileSize = 500000;
                     s.FTPHost = "127.0.0.1";
                     s.FTPPort = 2121;
                     s.FTPUser = "me";
                     s.FTPPass = "plain pw";
                     s.FTPDir = "/in";
                     s.MaxKbps = 8000;
                     s.MaxTestTime = 30;
                     s.DoDownloadTest = s.DoUploadTest = s.SaveResults = true;
                 },
                 {-5, 16}},
        ReadCase{"TextAfterDigitsIsDefault",
                 "[Download]\nDownloadFileSize=12abc\n[Misc]\nMaxKbps=12abc\n", nullptr},
        ReadCase{"HexBothWays", "[Misc]\nMaxKbps=0x15\nMaxTestTime=$15\n[Upload]\nFTPPort=0X16\n",
                 [](TestSettingsRecord& s) { s.MaxKbps = s.MaxTestTime = 21, s.FTPPort = 22; }},
        ReadCase{"EmptyNumberIsDefault", "[Misc]\nMaxTestTime=\nMaxKbps=0x\n", nullptr},
        ReadCase{"BooleansAreNumbers",
                 "[Download]\nDoTest=2\n[Upload]\nDoTest=yes\n[Misc]\nSaveResults=-1\n",
                 [](TestSettingsRecord& s) { s.DoDownloadTest = s.SaveResults = true; }},
        ReadCase{"LatencyAndHistoryOff", "[Misc]\nLatency=0\nHistory=0\n",
                 [](TestSettingsRecord& s) { s.Latency = s.History = false; }},
        ReadCase{"DoTestKeepsItsSection", "[Upload]\nDoTest=1\n",
                 [](TestSettingsRecord& s) { s.DoUploadTest = true; }},
        ReadCase{"LongTextCut", "[Upload]\nFTPDir=" + std::string(3000, 'd') + "\n",
                 [](TestSettingsRecord& s) { s.FTPDir = std::string(2047, 'd'); }},
        // 2046 bytes and a two-byte character: the character is left out whole. In
        // Windows-1252 each byte is a character of its own.
        ReadCase{"LongUtf8CutBeforeACharacter",
                 "[Upload]\nFTPDir=" + std::string(2046, 'd') + "\xC3\xA4\xC3\xA4\n",
                 [](TestSettingsRecord& s) { s.FTPDir = std::string(2046, 'd'); }},
        ReadCase{"LongWindows1252CutAtTheLimit",
                 "[Upload]\nFTPDir=" + std::string(2046, 'd') + "\xE4\xE4\xE4\n",
                 [](TestSettingsRecord& s) { s.FTPDir = std::string(2046, 'd') + "\xE4"; }},
        // What a 32-bit reading took keeps its meaning as an unsigned count; larger
        // counts are read whole, negative ones beyond 32 bits are no count.
        ReadCase{"ByteCountsOfSixtyFourBits",
                 "[Download]\nDownloadFileSize=-1\n[Upload]\nUploadSize=999999999999\n",
                 [](TestSettingsRecord& s) {
                     s.DownloadFileSize = 4294967295;
                     s.UploadSize = 999999999999;
                 }},
        ReadCase{"ByteCountsInHexAndOutOfRange",
                 "[Download]\nDownloadFileSize=$FFFFFFFF\n[Upload]\nUploadSize=-5000000000\n",
                 [](TestSettingsRecord& s) { s.DownloadFileSize = 4294967295; }},
        ReadCase{"CaseAndStrayBlanks",
                 "  [ download ]\r\n downloadfileurl =  http://h/f \r\n[UPLOAD]\nftpport\t= 2121\n",
                 [](TestSettingsRecord& s) {
                     s.DownloadFileURL = "http://h/f";
                     s.FTPPort = 2121;
                 }},
        ReadCase{"ByteOrderMarkCrLfNoFinalNewline",
                 "\xEF\xBB\xBF[Misc]\r\nMaxKbps=5\r\nMaxTestTime=7",
                 [](TestSettingsRecord& s) { s.MaxKbps = 5, s.MaxTestTime = 7; }},
        ReadCase{"FirstOfDuplicatesWins",
                 "[Misc]\nMaxKbps=1\nMaxKbps=2\n[Misc]\nMaxKbps=3\nMaxTestTime=30\n",
                 [](TestSettingsRecord& s) { s.MaxKbps = 1, s.MaxTestTime = 30; }},
        ReadCase{"LinesOutsideSections", "MaxKbps=5\nFTPHost=h\n[Misc]\n", nullptr},
        ReadCase{"BinaryJunk", Junk() + "[Misc]\nMaxKbps=9\n",
                 [](TestSettingsRecord& s) { s.MaxKbps = 9; }},
        ReadCase{"OutOfRange",
                 "[Misc]\nMaxKbps=2147483648\nMaxTestTime=-2147483649\n[Program]\n"
                 "XPos=-2147483648\nYPos=99999999999999999999\n",
                 nullptr,
                 {INT32_MIN, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndStaysMissing) {
    settings.FTPHost = "left over";
    EXPECT_EQ(Read({3, 4}), (WindowPosition{3, 4}));
    ExpectSettings(settings, Defaults());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST_F(SettingsFileTest, ReadingLeavesTheFileAlone) {
    WriteText(Path(), kEveryKey);
    struct stat before {};
    stat(Path().c_str(), &before);
    Read();
    struct stat after {};
    stat(Path().c_str(), &after);
    EXPECT_EQ(ReadText(Path()), kEveryKey);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"quindle.ini"});  // and no key made
}

TEST_F(SettingsFileTest, DirectoryInPlaceOfTheFileReadsAsDefaults) {
    ASSERT_EQ(mkdir(Path().c_str(), 0755), 0);
    Read();
    ExpectSettings(settings, Defaults());
}

TEST_F(SettingsFileTest, NewFileTakesKeysInTheirOrder) {
    settings = Defaults();
    settings.DownloadFileURL = "http://127.0.0.1/x";
    settings.DoDownloadTest = true;
    File().WriteTestSettings(settings);
    File().WriteWindowPosition(-1, 2);
    EXPECT_EQ(ReadText(Path()),
              "[Download]\nDownloadFileURL=http://127.0.0.1/x\nDownloadFileSize=0\nDoTest=1\n"
              "[Upload]\nFTPHost=\nFTPPort=21\nFTPUser=\nFTPPass=\nFTPDir=\nDoTest=0\n"
              "[Misc]\nMaxKbps=1000\nMaxTestTime=10\nSaveResults=0\n"
              "[Program]\nXPos=-1\nYPos=2\n");
}

TEST_F(SettingsFileTest, WriteChangesOnlyItsOwnLines) {
    const std::string before =
        "; written by hand\r\n[download]\r\n  downloadfileurl = old\r\nDoTest=0\r\n\r\n"
        "[Other]\r\nFTPHost=not mine\r\n[Upload]\r\nFTPHost=old\r\nExtra=kept\r\n"
        "[Program]\r\nXPos=7\r\nYPos=8";
    WriteText(Path(), before);
    settings = Defaults();
    settings.DownloadFileURL = "new";
    settings.FTPHost = "h";
    File().WriteTestSettings(settings);
    EXPECT_EQ(ReadText(Path()),
              "; written by hand\r\n[download]\r\n  downloadfileurl = new\r\nDoTest=0\r\n"
              "DownloadFileSize=0\r\n\r\n"
              "[Other]\r\nFTPHost=not mine\r\n[Upload]\r\nFTPHost=h\r\nExtra=kept\r\n"
              "FTPPort=21\r\nFTPUser=\r\nFTPPass=\r\nFTPDir=\r\nDoTest=0\r\n"
              "[Program]\r\nXPos=7\r\nYPos=8\r\n"
              "[Misc]\r\nMaxKbps=1000\r\nMaxTestTime=10\r\nSaveResults=0\r\n");
}

TEST_F(SettingsFileTest, WriteThenReadGivesBackEveryValue) {
    TestSettingsRecord written;
    written.DownloadFileURL = "http://127.0.0.1:8080/file?a=b";
    written.DownloadFileSize = 999999999999;
    written.UploadSize = 5000000000;
    written.FTPHost = "127.0.0.1";
    written.FTPUser = "user name";
    written.FTPPass = "p\xC3\xA4ss = ; [x]";
    written.FTPDir = "/up/load";
    written.FTPPort = 65536 + 21;
    written.MaxKbps = INT32_MAX;
    written.MaxTestTime = INT32_MIN;
    written.DoDownloadTest = true;
    written.SaveResults = true;
    settings = written;
    File().WriteTestSettings(settings);
    File().WriteWindowPosition(-300, 40);
    settings = TestSettingsRecord{};
    EXPECT_EQ(Read(), (WindowPosition{-300, 40}));
    ExpectSettings(settings, written);
}

TEST_F(SettingsFileTest, WriteKeepsModeAndLinks) {
    const mode_t oldMask = umask(022);
    File().WriteWindowPosition(1, 1);
    EXPECT_EQ(test::FileMode(Path()), 0644u);
    ASSERT_EQ(chmod(Path().c_str(), 0640), 0);
    File().WriteWindowPosition(2, 2);
    EXPECT_EQ(test::FileMode(Path()), 0640u);
    umask(oldMask);

    const std::string link = dir.File("link.ini");
    ASSERT_EQ(symlink(Path().c_str(), link.c_str()), 0);
    SettingsFile(link, *protector).WriteWindowPosition(3, 3);
    struct stat info {};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadText(Path()), "[Program]\nXPos=3\nYPos=3\n");
}

// A reader that opened the file before a write sees the whole old text, never a mix.
TEST_F(SettingsFileTest, WriteReplacesTheFileInOneStep) {
    const std::string before = "[Program]\nXPos=1\nYPos=1\n" + std::string(100000, ';') + "\n";
    WriteText(Path(), before);
    FILE* reader = fopen(Path().c_str(), "rb");
    ASSERT_NE(reader, nullptr);
    File().WriteWindowPosition(2, 2);
    std::string seen(before.size() + 1, '\0');
    seen.resize(fread(seen.data(), 1, seen.size(), reader));
    fclose(reader);
    EXPECT_EQ(seen, before);
    EXPECT_EQ(ReadText(Path()), "[Program]\nXPos=2\nYPos=2\n" + std::string(100000, ';') + "\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"quindle.ini"});
}

TEST_F(SettingsFileTest, LargeBinaryFileReadsAndKeepsEveryOtherByte) {
    std::string junk;
    for (int i = 0; i < 2000; ++i) {
        junk += Junk();
    }
    junk += std::string(1 << 20, 'L');  // a long line without a key
    const std::string before = junk + "\n[Misc]\nMaxKbps=77\n";
    WriteText(Path(), before);
    Read();
    EXPECT_EQ(settings.MaxKbps, 77);
    File().WriteWindowPosition(5, 6);
    EXPECT_EQ(ReadText(Path()), before + "[Program]\nXPos=5\nYPos=6\n");
}

const std::string kSmallFile = "[Misc]\nMaxKbps=5\n";

void PlaceFile(const std::string& path, mode_t mode) {
    WriteText(path, kSmallFile);
    chmod(path.c_str(), mode);
}

// A file from the original platform: CRLF, Windows-1252 text, numbers written the
// other ways, a true that is not 1, blanks around values. Read and written back
// unchanged, it stays byte for byte; a changed value rewrites its own line only.
TEST_F(SettingsFileTest, WhatWasNotChangedIsWrittenBackByteForByte) {
    const std::string protectedPassword = protector->Protect("p\xE4ss\x80").value();
    const std::string before =
        "[Download]\r\nDownloadFileURL=http://127.0.0.1/d\xE9j\xE0.bin \r\n"
        "DownloadFileSize=$7A120\r\nDoTest=2\r\n[Upload]\r\nFTPHost = 127.0.0.1\r\n"
        "FTPPort=0x845\r\nFTPUser=m\xFCller\r\nFTPPass=" +
        protectedPassword +
        "\r\nFTPDir=/\xC3\xA9t\xC3\xA9\r\nDoTest=-1\r\n"
        "[Misc]\r\nMaxKbps=01000\r\nMaxTestTime=+10\r\nSaveResults=0\r\n"
        "[Program]\r\nXPos=$10\r\nYPos=20\r\n";
    WriteText(Path(), before);
    const WindowPosition position = Read();
    EXPECT_EQ(settings.FTPUser, "m\xFCller");
    EXPECT_EQ(settings.FTPPass, "p\xE4ss\x80");
    File().WriteTestSettings(settings);
    File().WriteWindowPosition(position.left, position.top);
    EXPECT_EQ(ReadText(Path()), before);

    settings.FTPUser = "m\xC3\xBCllerin";
    settings.MaxKbps = 2000;
    File().WriteTestSettings(settings);
    std::string expected = before;
    expected.replace(expected.find("m\xFCller"), 6, "m\xC3\xBCllerin");
    expected.replace(expected.find("01000"), 5, "2000");
    EXPECT_EQ(ReadText(Path()), expected);
}

// Configure's OK after another writer (a --set, another copy) changed the file since
// the dialog was filled: only what the user edited is written, over the file as it is
// now. With nothing edited the file stays byte for byte as the other writer left it.
TEST_F(SettingsFileTest, ChangedSettingsGoOverTheFileAsItIsNow) {
    const std::string start =
        "[Download]\r\nDownloadFileURL=http://a/f\r\nDownloadFileSize=1000\r\nDoTest=1\r\n"
        "[Upload]\r\nFTPHost=127.0.0.1\r\nFTPUser=alice\r\n[Misc]\r\nMaxTestTime=2\r\n";
    const std::vector<SettingValue> meanwhile = {{FindSettingKey("Misc.MaxTestTime"), "42"},
                                                 {FindSettingKey("Upload.FTPUser"), "bob"},
                                                 {FindSettingKey("Upload.FTPPass"), "set"}};
    using Edit = std::function<void(TestSettingsRecord&)>;
    const struct {
        const char* name;
        Edit edit;      // what the user changed in the dialog; none: nothing
        Edit expected;  // on the file as the other writer left it; none: the edit
    } cases[] = {
        {"NothingEdited", nullptr, nullptr},
        {"AnotherKey", [](TestSettingsRecord& s) { s.DownloadFileURL = "http://b/f"; }, nullptr},
        {"TheSameKey", [](TestSettingsRecord& s) { s.MaxTestTime = 5; }, nullptr},
        {"ThePassword", [](TestSettingsRecord& s) { s.FTPPass = "typed"; }, nullptr},
        {"ALoginInTheUploadURL", [](TestSettingsRecord& s) { s.UploadURL = "ftp://carol:pw@h/in"; },
         [](TestSettingsRecord& s) {
             s.UploadURL = "ftp://h/in";
             s.FTPUser = "carol";
             s.FTPPass = "pw";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(Path(), start);
        Read();
        const TestSettingsRecord shown = settings;
        ASSERT_EQ(File().WriteValues(meanwhile), PasswordWrite::Saved);
        const std::string setMeanwhile = ReadText(Path());
        Read();
        TestSettingsRecord expected = settings;
        TestSettingsRecord edited = shown;
        if (c.edit) {
            (c.expected ? c.expected : c.edit)(expected);
            c.edit(edited);
        }
        EXPECT_EQ(File().WriteChangedSettings(shown, edited), PasswordWrite::Saved);
        if (!c.edit) {
            EXPECT_EQ(ReadText(Path()), setMeanwhile);
        }
        Read();
        ExpectSettings(settings, expected);
        EXPECT_EQ(settings.UploadURL, expected.UploadURL);
    }
}

// A password that does not open (another user's key) reads as none; a change elsewhere
// leaves its stored value as it is, instead of writing the empty one over it.
TEST_F(SettingsFileTest, AChangeElsewhereKeepsAPasswordThatDoesNotOpen) {
    SodiumSecretProtector stranger(dir.File("other/secret.key"));
    const std::string sealed = stranger.Protect("theirs").value();
    WriteText(Path(), "[Upload]\nFTPPass=" + sealed + "\n");
    Read();
    ASSERT_EQ(settings.FTPPass, "");
    TestSettingsRecord edited = settings;
    edited.MaxKbps = 3000;
    EXPECT_EQ(File().WriteChangedSettings(settings, edited), PasswordWrite::Saved);
    EXPECT_EQ(ReadText(Path()), "[Upload]\nFTPPass=" + sealed + "\n[Misc]\nMaxKbps=3000\n");
}

// A file the user may write in a folder they may not (a portable copy on a share):
// the replacement needs the folder, so the file is rewritten in place.
TEST_F(SettingsFileTest, WritableFileInAReadOnlyFolderIsRewrittenInPlace) {
    PlaceFile(Path(), 0666);
    struct stat before {};
    ASSERT_EQ(stat(Path().c_str(), &before), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    settings = Defaults();
    settings.FTPHost = "a new value that makes the file longer than before";
    const auto outcome = test::RunAsOrdinaryUser([this] {
        File().WriteTestSettings(settings);
        File().WriteWindowPosition(1, 2);
        settings.FTPHost = "short";
        File().WriteTestSettings(settings);  // shorter than the file: the rest is cut off
        return true;
    });
    if (outcome == test::ChildOutcome::CannotPrepare) {
        GTEST_SKIP() << "cannot act as an ordinary user here";
    }
    EXPECT_EQ(outcome, test::ChildOutcome::Passed);
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadText(Path()),
              "[Misc]\nMaxKbps=1000\nMaxTestTime=10\nSaveResults=0\n"
              "[Download]\nDownloadFileURL=\nDownloadFileSize=0\nDoTest=0\n"
              "[Upload]\nFTPHost=short\nFTPPort=21\nFTPUser=\nFTPPass=\nFTPDir=\nDoTest=0\n"
              "[Program]\nXPos=1\nYPos=2\n");
    struct stat after {};
    ASSERT_EQ(stat(Path().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"quindle.ini"});
}

// Rewriting in place on a nearly full disk: the write is refused and the old text is
// put back whole.
TEST_F(SettingsFileTest, InPlaceRewriteThatDoesNotFitPutsTheOldTextBack) {
    PlaceFile(Path(), 0666);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    settings = Defaults();
    settings.FTPHost = std::string(200, 'h');
    const auto outcome = test::RunInChild(
        [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kSmallFile.size() + 8, kSmallFile.size() + 8};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0 && setgroups(0, nullptr) == 0 &&
                   setgid(65534) == 0 && setuid(65534) == 0;
        },
        [this] {
            try {
                File().WriteTestSettings(settings);
            } catch (const SettingsWriteError& error) {
                return error.Path() == Path();
            }
            return false;
        });
    if (outcome == test::ChildOutcome::CannotPrepare) {
        GTEST_SKIP() << "cannot act as an ordinary user here";
    }
    EXPECT_EQ(outcome, test::ChildOutcome::Passed);
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadText(Path()), kSmallFile);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"quindle.ini"});
}

// Each case sets up a file the system refuses to write, then writes as an ordinary
// user (or on a nearly full disk). The write must report the path and change nothing;
// reading still gives what can be read.
struct RefusedCase {
    const char* name;
    std::function<void(const test::TempDir&, const std::string&)> prepare;
    mode_t folderMode;
    int readMaxKbps;
    size_t fileSizeLimit = 0;  // 0: write as an ordinary user instead
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsRefusedWriteTest : public SettingsFileTest,
                                 public testing::WithParamInterface<RefusedCase> {};

TEST_P(SettingsRefusedWriteTest, ReportsThePathAndLosesNothing) {
    const RefusedCase& c = GetParam();
    c.prepare(dir, Path());
    ASSERT_EQ(chmod(dir.Path().c_str(), c.folderMode), 0);
    const auto namesBefore = dir.Names();
    const std::string textBefore = ReadText(Path());
    settings = Defaults();
    settings.FTPHost = "a new value that makes the file longer than before";

    const auto act = [this, &c] {
        bool refused = true;
        for (int operation = 0; operation < 2; ++operation) {
            try {
                if (operation == 0) {
                    File().WriteTestSettings(settings);
                } else {
                    File().WriteWindowPosition(1, 2);
                }
                refused = false;
            } catch (const SettingsWriteError& error) {
                refused = refused && error.what() == "Unable to write to " + Path() &&
                          error.Path() == Path();
            }
        }
        Read();
        return refused && settings.MaxKbps == c.readMaxKbps;
    };
    const auto outcome = c.fileSizeLimit > 0 ? test::RunWithFileSizeLimit(c.fileSizeLimit, act)
                                             : test::RunAsOrdinaryUser(act);
    if (outcome == test::ChildOutcome::CannotPrepare) {
        GTEST_SKIP() << "cannot act as an ordinary user here";
    }
    EXPECT_EQ(outcome, test::ChildOutcome::Passed);
    EXPECT_EQ(dir.Names(), namesBefore);
    EXPECT_EQ(ReadText(Path()), textBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRefusedWriteTest,
    testing::Values(
        RefusedCase{"FileIsADirectory",
                    [](const auto&, const std::string& path) { mkdir(path.c_str(), 0777); }, 0777,
                    1000},
        RefusedCase{"ReadOnlyFile",
                    [](const auto&, const std::string& path) { PlaceFile(path, 0444); }, 0777, 5},
        RefusedCase{"UnreadableFile",
                    [](const auto&, const std::string& path) { PlaceFile(path, 0222); }, 0777,
                    1000},
        RefusedCase{"ReadOnlyFolderWithoutFile", [](const auto&, const std::string&) {}, 0555,
                    1000},
        RefusedCase{"FullDisk", [](const auto&, const std::string& path) { PlaceFile(path, 0644); },
                    0700, 5, kSmallFile.size() + 8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quindle
