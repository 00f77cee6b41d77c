// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The real program started as a child process, with an environment of the test's
// choosing and its output kept in files, for tests that look at it from outside.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quindle::test {

class ChildProcess {
  public:
    // Starts argv[0] with the given arguments and exactly the given environment
    // ("NAME=value"); stdout and stderr go to the two files, stdin reads /dev/null.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& stdoutFile, const std::string& stderrFile);
    // A child still running is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const;

    // The wait status once it has ended (waitpid's), or nothing when it is still
    // running after the timeout.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The exit status of a wait status, or 128 + the signal that ended it.
int ExitCodeOf(int waitStatus);

// This process's environment with the named variables removed and the given
// "NAME=value" entries added.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& remove,
                                         const std::vector<std::string>& add);

}  // namespace quindle::test
