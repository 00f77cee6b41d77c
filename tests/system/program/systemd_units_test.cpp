// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The systemd user units of scheduled runs and the far end's system unit, checked by
// systemd's own reader with the services pointing at the built program (the install
// writes its installed path).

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

    // A run is stored once, by the program in its history: no second file of records
    // beside it, and none by a shell's append.
    EXPECT_THAT(service, HasSubstr("\nExecStart=" QUINDLE_PROGRAM
                                   " --run --prometheus %S/quindle/quindle.prom\n"));
    EXPECT_THAT(service, Not(HasSubstr("--output")));
    EXPECT_THAT(service, Not(HasSubstr("StandardOutput=append")));
    // Only the timer is enabled, and nothing enables it but the user.
    EXPECT_THAT(service, Not(HasSubstr("[Install]")));
    EXPECT_THAT(timer, HasSubstr("\nOnCalendar=hourly\n"));
    EXPECT_THAT(timer, HasSubstr("\n[Install]\nWantedBy=timers.target\n"));
}

// The far end's system unit: systemd's reader finds nothing to say, its own review
// rates the exposure low, and the service may write nowhere.
TEST(SystemdUnits, TheFarEndsSystemUnitPassesVerifyAndMayWriteNowhere) {
    const std::string analyze = "/usr/bin/systemd-analyze";
    if (!std::filesystem::exists(analyze)) {
        GTEST_SKIP() << "systemd-analyze missing";
    }
    TempDir dir;
    std::string service = ReadText(QUINDLE_UNITS "/quindle-serve.service.in");
    const std::string marker = "@QUINDLE_PROGRAM@";
    ASSERT_NE(service.find(marker), std::string::npos);
    service.replace(service.find(marker), marker.size(), QUINDLE_PROGRAM);
    const std::string unit = dir.File("quindle-serve.service");
    WriteText(unit, service);

    const auto analyzed = [&](const std::vector<std::string>& arguments, int& status) {
        std::vector<std::string> argv = {analyze};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess child(argv, EnvironmentWith({}, {}), dir.File("out"), dir.File("err"));
        const auto finished = child.Wait(std::chrono::seconds(30));
        status = finished ? ExitCodeOf(*finished) : -1;
        return ReadText(dir.File("out")) + ReadText(dir.File("err"));
    };
    int status = -1;
    EXPECT_EQ(analyzed({"--man=no", "verify", unit}, status), "");
    EXPECT_EQ(status, 0);
    // 20 on its scale of 100 is an overall exposure of 2.0, "OK".
    const std::string review =
        analyzed({"security", "--offline=yes", "--threshold=20", unit}, status);
    EXPECT_EQ(status, 0) << review;

    EXPECT_THAT(service,
                HasSubstr("\nExecStart=" QUINDLE_PROGRAM " --serve --listen 0.0.0.0:8642\n"));
    for (const char* line : {"DynamicUser=yes", "ProtectSystem=strict", "ProtectHome=yes",
                             "PrivateTmp=yes", "NoNewPrivileges=yes", "CapabilityBoundingSet=",
                             "RestrictAddressFamilies=AF_INET AF_INET6"}) {
        EXPECT_THAT(service, HasSubstr("\n" + std::string(line) + "\n"));
    }
    for (const char* writable : {"StateDirectory", "CacheDirectory", "LogsDirectory",
                                 "RuntimeDirectory", "ReadWritePaths"}) {
        EXPECT_THAT(service, Not(HasSubstr(writable)));
    }
    // Installed off; enabling it starts it with the system.
    EXPECT_THAT(service, HasSubstr("\n[Install]\nWantedBy=multi-user.target\n"));
}

}  // namespace
}  // namespace quindle::test
