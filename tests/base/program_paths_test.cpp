// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/program_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "core/settings_file.h"
#include "tests/support/fakes.h"
#include "tests/support/settings_test_support.h"

namespace quindle {
namespace {

struct PathCase {
    const char* program;
    const char* settings;
    const char* directory;
};

TEST(ProgramPathsTest, SettingsFileAndFolderOfAProgram) {
    const PathCase cases[] = {
        {"/usr/bin/quindle", "/usr/bin/quindle.ini", "/usr/bin/"},
        {"/opt/q/other.bin", "/opt/q/other.ini", "/opt/q/"},
        {"/opt/q/other.exe", "/opt/q/other.ini", "/opt/q/"},
        {"/a.b/quindle", "/a.b/quindle.ini", "/a.b/"},
        {"/x/a.tar.gz", "/x/a.tar.ini", "/x/"},
        {"/x/.hidden", "/x/.hidden.ini", "/x/"},
        {"/quindle", "/quindle.ini", "/"},
        {"quindle", "quindle.ini", "./"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(SettingsPathOf(c.program), c.settings);
        EXPECT_EQ(ProgramDirectoryOf(c.program), c.directory);
    }
}

TEST(ProgramPathsTest, ProgramFileIsThisExecutable) {
    const std::string program = ProgramFile();
    ASSERT_TRUE(program.starts_with('/')) << program;
    EXPECT_TRUE(program.ends_with("/base_tests")) << program;
    EXPECT_EQ(access(program.c_str(), X_OK), 0);
}

// A program folder that an ordinary user cannot write (an installed copy), one that
// already holds its settings file, and a home of the user's own; the checks run in a
// child as that user, since root may write anywhere.
class FilePlacesTest : public testing::Test {
  protected:
    FilePlacesTest() {
        chmod(dir.Path().c_str(), 0755);
        for (const char* folder : {"installed", "held"}) {
            mkdir(dir.File(folder).c_str(), 0755);
            test::WriteText(dir.File(folder) + "/quindle.bin", "program");
        }
        test::WriteText(dir.File("held/quindle.ini"), "");
        chmod(dir.File("installed").c_str(), 0555);
        chmod(dir.File("held").c_str(), 0555);
        mkdir(Home().c_str(), 0755);
        chmod(Home().c_str(), 0777);  // the ordinary user's, whatever the umask
    }

    std::string Home() const { return dir.File("home"); }

    // Runs act as an ordinary user with HOME and the XDG folders set (nullptr: unset).
    void AsUser(const char* configHome, const char* stateHome, const std::function<bool()>& act) {
        const test::ChildOutcome outcome = test::RunAsOrdinaryUser([&] {
            setenv("HOME", Home().c_str(), 1);
            configHome ? setenv("XDG_CONFIG_HOME", configHome, 1) : unsetenv("XDG_CONFIG_HOME");
            stateHome ? setenv("XDG_STATE_HOME", stateHome, 1) : unsetenv("XDG_STATE_HOME");
            try {
                return act();
            } catch (...) {
                return false;  // an exception must not carry on the test program in the child
            }
        });
        if (outcome == test::ChildOutcome::CannotPrepare) {
            GTEST_SKIP() << "cannot act as an ordinary user here";
        }
        ASSERT_EQ(outcome, test::ChildOutcome::Passed);
    }

    // What ChooseFilePlaces gave in the child: settings file, log, beside or not.
    std::string ChosenFor(const std::string& program, const char* configHome,
                          const char* stateHome) {
        const std::string out = Home() + "/chosen";
        AsUser(configHome, stateHome, [&] {
            const FilePlaces places = ChooseFilePlaces(program);
            // The history goes beside the log; said only where it does not.
            const std::string logFolder = places.logFile.substr(0, places.logFile.rfind('/'));
            const bool historyBesideLog = places.historyFile == logFolder + "/history.jsonl";
            std::ofstream(out) << places.settingsFile << "|" << places.logFile << "|"
                               << (places.besideProgram ? "beside" : "user")
                               << (historyBesideLog ? "" : "|history " + places.historyFile);
            return true;
        });
        return test::ReadText(out);
    }

    test::TempDir dir;
};

TEST_F(FilePlacesTest, PortableCopiesKeepTheirFilesBesideTheProgramInstalledOnesInTheUsersFolders) {
    const std::string home = Home();
    struct Case {
        std::string program;
        const char* configHome;
        const char* stateHome;
        std::string expected;
    };
    const Case cases[] = {
        {dir.File("installed/quindle.bin"), "/x/config", "/x/state",
         "/x/config/quindle/quindle.ini|/x/state/quindle/quindle.log|user"},
        {dir.File("installed/quindle.bin"), nullptr, nullptr,
         home + "/.config/quindle/quindle.ini|" + home + "/.local/state/quindle/quindle.log|user"},
        // A relative XDG folder is invalid and ignored.
        {dir.File("installed/quindle.bin"), "rel/config", "",
         home + "/.config/quindle/quindle.ini|" + home + "/.local/state/quindle/quindle.log|user"},
        {dir.File("held/quindle.bin"), "/x/config", "/x/state",
         dir.File("held/quindle.ini") + "|" + dir.File("held/quindle.log") + "|beside"},
        {home + "/quindle.bin", "/x/config", "/x/state",
         home + "/quindle.ini|" + home + "/quindle.log|beside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(ChosenFor(c.program, c.configHome, c.stateHome), c.expected);
    }
}

// The user's folders are made on the first write, private to the user; the program's
// folder gets nothing.
TEST_F(FilePlacesTest, TheFirstWritesMakeTheUsersFoldersPrivate) {
    AsUser(nullptr, nullptr, [&] {
        const FilePlaces places = ChooseFilePlaces(dir.File("installed/quindle.bin"));
        test::PrefixProtector protector;
        SettingsFile(places.settingsFile, protector, !places.besideProgram)
            .WriteWindowPosition(7, 8);
        return MakePrivateFoldersFor(places.logFile);
    });
    for (const char* folder :
         {"/.config", "/.config/quindle", "/.local", "/.local/state", "/.local/state/quindle"}) {
        EXPECT_EQ(test::FileMode(Home() + folder), 0700u) << folder;
    }
    EXPECT_NE(test::ReadText(Home() + "/.config/quindle/quindle.ini").find("XPos=7"),
              std::string::npos);
    EXPECT_EQ(test::TempDir::NamesIn(dir.File("installed")),
              std::vector<std::string>{"quindle.bin"});
}

}  // namespace
}  // namespace quindle
