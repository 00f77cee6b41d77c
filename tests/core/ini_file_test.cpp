// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace quindle {
namespace {

struct FindCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.name;
}

class IniFindTest : public testing::TestWithParam<FindCase> {};

TEST_P(IniFindTest, FindsTheValueAReaderExpects) {
    const FindCase& c = GetParam();
    const IniFile ini(c.text);
    const auto found = ini.Find(c.section, c.key);
    EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniFindTest,
    testing::Values(
        FindCase{"Plain", "[Misc]\nMaxKbps=5\n", "Misc", "MaxKbps", "5"},
        FindCase{"NamesIgnoreCase", "[mIsC]\nmaxkbps=5\n", "Misc", "MAXKBPS", "5"},
        FindCase{"BlanksAroundNamesAndEquals", " \t[ Misc ] \n  MaxKbps \t=  5 6 \t\n", "Misc",
                 "MaxKbps", "5 6"},
        FindCase{"CrLf", "[Misc]\r\nMaxKbps=5\r\n", "Misc", "MaxKbps", "5"},
        FindCase{"NoFinalNewline", "[Misc]\nMaxKbps=5", "Misc", "MaxKbps", "5"},
        FindCase{"ByteOrderMark", "\xEF\xBB\xBF[Misc]\nMaxKbps=5\n", "Misc", "MaxKbps", "5"},
        FindCase{"EmptyValue", "[Misc]\nMaxKbps=\n", "Misc", "MaxKbps", ""},
        FindCase{"ValueHoldsEquals", "[Download]\nURL=http://h/?a=b\n", "Download", "URL",
                 "http://h/?a=b"},
        FindCase{"FirstDuplicateKeyWins", "[Misc]\nMaxKbps=1\nMaxKbps=2\n", "Misc", "MaxKbps", "1"},
        FindCase{"FirstDuplicateSectionWins", "[Misc]\nA=1\n[Misc]\nA=2\n", "Misc", "A", "1"},
        FindCase{"LaterDuplicateSectionStillCounts", "[Misc]\nA=1\n[Upload]\n[Misc]\nB=2\n", "Misc",
                 "B", "2"},
        FindCase{"OutsideAnySection", "MaxKbps=5\n[Misc]\n", "Misc", "MaxKbps", std::nullopt},
        FindCase{"OtherSection", "[Upload]\nDoTest=1\n[Download]\n", "Download", "DoTest",
                 std::nullopt},
        FindCase{"CommentedOut", "[Misc]\n;MaxKbps=5\n# MaxKbps=6\n", "Misc", "MaxKbps",
                 std::nullopt},
        FindCase{"UnclosedHeaderIsNoHeader", "[Misc]\n[Upload\nA=1\n", "Misc", "A", "1"},
        FindCase{"NulAndHighBytes", std::string("\0\xFF\n[Misc]\n\x01=\xFE\nA=\0x\n", 19), "Misc",
                 "A", std::string("\0x", 2)},
        FindCase{"EmptyText", "", "Misc", "A", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct SetCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

void PrintTo(const SetCase& c, std::ostream* out) {
    *out << c.name;
}

class IniSetTest : public testing::TestWithParam<SetCase> {};

TEST_P(IniSetTest, ChangesOnlyItsOwnLine) {
    const SetCase& c = GetParam();
    IniFile ini(c.before);
    ini.Set(c.section, c.key, c.value);
    EXPECT_EQ(ini.Text(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniSetTest,
    testing::Values(
        SetCase{"ReplacesValueKeepsCrLfElsewhere",
                "; mine\r\n[Misc]\r\nMaxKbps=5\r\nMaxTestTime=10\n", "Misc", "maxkbps", "700",
                "; mine\r\n[Misc]\r\nMaxKbps=700\r\nMaxTestTime=10\n"},
        SetCase{"KeepsSpacingBeforeTheValue", "[Misc]\n  MaxKbps = 5  \n", "Misc", "MaxKbps", "7",
                "[Misc]\n  MaxKbps = 7\n"},
        SetCase{"FillsEmptyValue", "[Misc]\nMaxKbps=\nX=1\n", "Misc", "MaxKbps", "7",
                "[Misc]\nMaxKbps=7\nX=1\n"},
        SetCase{"AddsAfterLastKeyOfSection", "[Misc]\nA=1\n; about Upload\n\n[Upload]\nB=2\n",
                "Misc", "C", "3", "[Misc]\nA=1\nC=3\n; about Upload\n\n[Upload]\nB=2\n"},
        SetCase{"AddsUnderBareHeader", "[Misc]\n[Upload]\n", "Misc", "C", "3",
                "[Misc]\nC=3\n[Upload]\n"},
        SetCase{"AddsToFirstOfDuplicateSections", "[Misc]\nA=1\n[Misc]\nB=2\n", "Misc", "C", "3",
                "[Misc]\nA=1\nC=3\n[Misc]\nB=2\n"},
        SetCase{"ChangesKeyInLaterDuplicate", "[Misc]\nA=1\n[Misc]\nB=2\n", "Misc", "B", "3",
                "[Misc]\nA=1\n[Misc]\nB=3\n"},
        SetCase{"AddsSectionAtEnd", "[Misc]\nA=1\n", "Upload", "B", "2",
                "[Misc]\nA=1\n[Upload]\nB=2\n"},
        SetCase{"CreatesFromNothing", "", "Upload", "B", "2", "[Upload]\nB=2\n"},
        SetCase{"EndsUnterminatedLastLine", "[Misc]\nA=1", "Misc", "B", "2", "[Misc]\nA=1\nB=2\n"},
        SetCase{"SectionAfterUnterminatedLine", "[Misc]\nA=1", "Upload", "B", "2",
                "[Misc]\nA=1\n[Upload]\nB=2\n"},
        SetCase{"AfterLoneCarriageReturnAtEnd", "[Misc]\r", "Misc", "A", "1", "[Misc]\r\nA=1\n"},
        SetCase{"NewLineFollowsCrLfFile", "[Misc]\r\nA=1\r\n", "Upload", "B", "2",
                "[Misc]\r\nA=1\r\n[Upload]\r\nB=2\r\n"},
        SetCase{"NewLineFollowsMostLines", "[Misc]\nA=1\r\nZ=0\n", "Misc", "B", "2",
                "[Misc]\nA=1\r\nZ=0\nB=2\n"},
        SetCase{"KeepsByteOrderMark", "\xEF\xBB\xBF[Misc]\nA=1\n", "Misc", "A", "2",
                "\xEF\xBB\xBF[Misc]\nA=2\n"},
        SetCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", "Misc", "A", "2", "\xEF\xBB\xBF[Misc]\nA=2\n"},
        SetCase{"LineBreakCannotInjectLines", "[Upload]\nFTPHost=a\n", "Upload", "FTPHost",
                "b\r\n[Upload]\nFTPHost=evil", "[Upload]\nFTPHost=b\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileTest, LongLinesAndManyLinesKeepEveryByte) {
    std::string junk;
    for (int i = 0; i < 20000; ++i) {
        junk += "junk line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    }
    const std::string longLine(1 << 20, 'x');
    const std::string before = junk + "[Misc]\nA=" + longLine + "\n" + junk;
    IniFile ini(before);
    ASSERT_EQ(ini.Find("Misc", "A").value_or("").size(), longLine.size());
    ini.Set("Misc", "A", "1");
    EXPECT_EQ(ini.Text(), junk + "[Misc]\nA=1\n" + junk);
}

}  // namespace
}  // namespace quindle
