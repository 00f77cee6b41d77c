#include "core/program_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
    EXPECT_TRUE(program.ends_with("/settings_tests")) << program;
    EXPECT_EQ(access(program.c_str(), X_OK), 0);
}

}  // namespace
}  // namespace quindle
