// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The options: ours, the toolkit's (passed to the window untouched), and the rest,
// which are usage errors whether or not a window would follow.

#include "headless/command_line.h"

#include <gmock/gmock.h>

namespace quindle::test {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLineTest, TheToolkitsOwnOptionsAreLeftForTheWindow) {
    for (const Arguments& arguments : {
             Arguments{"-platform", "offscreen"},
             Arguments{"--platform", "xcb", "-display", ":1"},
             Arguments{"-style", "fusion", "-reverse"},
             Arguments{"-style=fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:1234"},
             Arguments{"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "x"},
             Arguments{"-qwindowgeometry", "100x100", "-qwindowtitle", "T", "-qwindowicon", "i"},
             Arguments{"-session", "s", "-geometry", "1x1", "-widgetcount", "-nograb"},
             Arguments{"-platform", "offscreen", "--settings", "other.ini"},
         }) {
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.error, "") << arguments.front();
        EXPECT_FALSE(line.run);
    }
    // A value of the toolkit's that looks like an option is still its value.
    EXPECT_EQ(ParseCommandLine({"-qwindowtitle", "--odd"}).error, "");
    EXPECT_EQ(ParseCommandLine({"-platform", "offscreen", "--settings", "o.ini"}).settingsFile,
              "o.ini");
}

TEST(CommandLineTest, AnyOtherOptionIsAUsageError) {
    for (const Arguments& arguments : {
             Arguments{"--bogus"},
             Arguments{"-platform", "offscreen", "-x"},
             Arguments{"-"},
             Arguments{"--platform=xcb"},  // Qt reads no value after '=' here
             Arguments{"--run", "-platform", "offscreen"},
         }) {
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_THAT(line.error, ::testing::StartsWith("unknown option \"")) << arguments.back();
    }
}

TEST(CommandLineTest, SetTakesPairsUpToTheNextOptionAndGetOneKey) {
    const CommandLine set =
        ParseCommandLine({"--set", "Misc.MaxTestTime=20", "Program.XPos=-5", "--settings", "f"});
    EXPECT_EQ(set.error, "");
    EXPECT_TRUE(set.set);
    EXPECT_EQ(set.settingsToSet, (Arguments{"Misc.MaxTestTime=20", "Program.XPos=-5"}));
    EXPECT_EQ(set.settingsFile, "f");
    EXPECT_EQ(ParseCommandLine({"--get", "Misc.MaxKbps"}).settingToGet, "Misc.MaxKbps");
    EXPECT_EQ(ParseCommandLine({"--get=Misc.MaxKbps"}).settingToGet, "Misc.MaxKbps");
    const std::pair<Arguments, std::string> refused[] = {
        {{"--set"}, "--set needs KEY=VALUE"},
        {{"--set", "--settings", "f"}, "--set needs KEY=VALUE"},
        {{"--get"}, "--get needs a key"},
        {{"--set", "A.B=1", "--get", "A.B"}, "--set and --get cannot be used together"},
        {{"--get", "A.B", "--json"}, "--set and --get go without --run and its options"},
    };
    for (const auto& [arguments, error] : refused) {
        EXPECT_EQ(ParseCommandLine(arguments).error, error) << arguments.front();
    }
}

}  // namespace
}  // namespace quindle::test
