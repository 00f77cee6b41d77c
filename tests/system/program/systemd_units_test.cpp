// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The systemd user units of scheduled runs, checked by systemd's own reader with
// the service pointing at the built program (the install writes its installed path).

#include <gmock/gmock.h>

#include <filesystem>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace quindle::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(SystemdUnits, PassSystemdAnalyzeVerifyAndRunHourlyOnceEnabled) {
    const std::string analyze = "/usr/bin/systemd-analyze";
    if (!std::filesystem::exists(analyze)) {
        GTEST_SKIP() << "systemd-analyze missing";
    }
    TempDir dir;
    std::string service = ReadText(QUINDLE_UNITS "/quindle-run.service.in");
    const std::string marker = "@QUINDLE_PROGRAM@";
    ASSERT_NE(service.find(marker), std::string::npos);
    service.replace(service.find(marker), marker.size(), QUINDLE_PROGRAM);
    WriteText(dir.File("quindle-run.service"), service);
    const std::string timer = ReadText(QUINDLE_UNITS "/quindle-run.timer");
    WriteText(dir.File("quindle-run.timer"), timer);
    std::filesystem::create_directory(dir.File("runtime"));
    std::filesystem::permissions(dir.File("runtime"), std::filesystem::perms::owner_all);

    // --man=no: the manual page the units name is installed with the program, not here.
    ChildProcess verify(
        {analyze, "--user", "--man=no", "verify", dir.File("quindle-run.service"),
         dir.File("quindle-run.timer")},
        EnvironmentWith({}, {"XDG_RUNTIME_DIR=" + dir.File("runtime"), "HOME=" + dir.Path()}),
        dir.File("out"), dir.File("err"));
    const auto status = verify.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(ExitCodeOf(*status), 0);
    // Warnings (an unknown key, a bad value) leave the status at 0: none may come.
    EXPECT_EQ(ReadText(dir.File("out")) + ReadText(dir.File("err")), "");

    // The record goes to a file the program appends whole, not to a shell's append.
    EXPECT_THAT(service, HasSubstr("\nExecStart=" QUINDLE_PROGRAM
                                   " --run --json --output %S/quindle/results.jsonl "
                                   "--prometheus %S/quindle/quindle.prom\n"));
    EXPECT_THAT(service, Not(HasSubstr("StandardOutput=append")));
    // Only the timer is enabled, and nothing enables it but the user.
    EXPECT_THAT(service, Not(HasSubstr("[Install]")));
    EXPECT_THAT(timer, HasSubstr("\nOnCalendar=hourly\n"));
    EXPECT_THAT(timer, HasSubstr("\n[Install]\nWantedBy=timers.target\n"));
}

}  // namespace
}  // namespace quindle::test
