// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/setting_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quindle {
namespace {

TEST(SettingTextTest, Utf8StaysAndEverythingElseIsWindows1252) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;  // UTF-8
    };
    const Case cases[] = {
        {"ascii", "tester", "tester"},
        {"empty", "", ""},
        {"latin-1 letters", "m\xFCller", "m\xC3\xBCller"},
        {"latin-1 password", "p\xE4ss\xDF", "p\xC3\xA4ss\xC3\x9F"},
        {"euro sign", "\x80", "\xE2\x82\xAC"},
        {"windows-1252 only", "\x82\x83\x84\x85\x8A\x8C\x8E\x91\x92\x93\x94\x96\x97\x99\x9F",
         "\xE2\x80\x9A\xC6\x92\xE2\x80\x9E\xE2\x80\xA6\xC5\xA0\xC5\x92\xC5\xBD\xE2\x80\x98"
         "\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93\xE2\x80\x94\xE2\x84\xA2\xC5\xB8"},
        // Undefined in the code page: the C1 control of the same number, one per byte.
        {"undefined five", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"no-break space and y umlaut", "\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        {"valid utf-8", "m\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x98\x80",
         "m\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x98\x80"},
        // One byte that is no UTF-8 makes the whole value Windows-1252.
        {"utf-8 and latin-1 mixed", "\xC3\xBC\xFC", "\xC3\x83\xC2\xBC\xC3\xBC"},
        {"cut sequence", "\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},
        {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"beyond unicode", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingTextAsUtf8(c.bytes), c.shown) << c.name;
        EXPECT_TRUE(IsValidUtf8(SettingTextAsUtf8(c.bytes))) << c.name;
    }
}

// Every byte shows as a character of its own, so two values that differ never look
// the same in the dialog.
TEST(SettingTextTest, EveryHighByteHasItsOwnCharacter) {
    std::set<std::string> shown;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        shown.insert(SettingTextAsUtf8(std::string(1, static_cast<char>(byte))));
    }
    EXPECT_EQ(shown.size(), 128u);
}

}  // namespace
}  // namespace quindle
