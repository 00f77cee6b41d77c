// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/settings_test_support.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace quindle::test {
namespace {

constexpr int kCannotPrepare = 77;
constexpr uid_t kNobody = 65534;

}  // namespace

ChildOutcome RunInChild(const std::function<bool()>& prepare, const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        alarm(3);
        if (!prepare()) {
            _exit(kCannotPrepare);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotPrepare) {
        return ChildOutcome::CannotPrepare;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildOutcome::Passed
                                                         : ChildOutcome::Failed;
}

unsigned FileMode(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

ChildOutcome RunAsOrdinaryUser(const std::function<bool()>& check) {
    return RunInChild(
        [] {
            if (geteuid() != 0) {
                return true;
            }
            return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
                   geteuid() == kNobody;
        },
        check);
}

ChildOutcome RunWithFileSizeLimit(size_t maxBytes, const std::function<bool()>& check) {
    return RunInChild(
        [maxBytes] {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            const rlimit limit{maxBytes, maxBytes};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        check);
}

}  // namespace quindle::test
