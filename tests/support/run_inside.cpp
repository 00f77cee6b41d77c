// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/run_inside.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace quindle::test {

void RunThisTestThrough(const std::vector<std::string>& command, const std::string& folder,
                        std::chrono::seconds timeout) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> argv = command;
    argv.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    argv.push_back(std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name());
    const std::string out = folder + "/out";
    const std::string err = folder + "/err";
    ChildProcess child(argv, EnvironmentWith({}, {}), out, err);
    const auto status = child.Wait(timeout);
    if (!status) {
        ADD_FAILURE() << "the run on the link did not end";
        return;
    }
    const int code = ExitCodeOf(*status);
    if (code == 77) {
        GTEST_SKIP() << ReadText(err);
    }
    EXPECT_EQ(code, 0) << ReadText(out) << ReadText(err);
    std::cout << ReadText(out);  // the figures measured in there
}

}  // namespace quindle::test
