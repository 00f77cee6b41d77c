// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A copy of the real program (QUINDLE_PROGRAM, defined by the test target) in a
// folder of the test's own, so that its settings and log sit beside it, named for
// this process so that tests running at once store different remote files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/test_servers.h"

namespace quindle::test {

class ProgramCopyTest : public ::testing::Test {
  protected:
    explicit ProgramCopyTest(const std::string& prefix)
        : name(prefix + std::to_string(::getpid())), program(dir.File(name)) {
        std::filesystem::copy_file(QUINDLE_PROGRAM, program);
    }
    ~ProgramCopyTest() override {
        if (const auto servers = TestServers::FromEnvironment()) {
            std::filesystem::remove(servers->ftpRoot + "/" + name);
        }
    }

    std::string SettingsPath() const { return dir.File(name + ".ini"); }

    bool RemoteFileLeft(const TestServers& servers) const {
        return std::filesystem::exists(servers.ftpRoot + "/" + name);
    }
    // Up to 10 s for the upload to have begun.
    bool WaitForRemoteFile(const TestServers& servers) const {
        for (int attempt = 0; attempt < 200 && !RemoteFileLeft(servers); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return RemoteFileLeft(servers);
    }

    TempDir dir;
    const std::string name;
    const std::string program;
};

}  // namespace quindle::test
