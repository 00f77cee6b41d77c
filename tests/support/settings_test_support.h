// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// File modes and a child process that acts as an ordinary user, for the tests of the
// settings file and the key file; the temporary folders come from tests/support.

#include <functional>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace quindle::test {

unsigned FileMode(const std::string& path);

// How a child process ended; CannotPrepare when it could not set itself up (drop
// its privileges, mount a filesystem), so the test is skipped rather than failed.
enum class ChildOutcome { Passed, Failed, CannotPrepare };

// Runs prepare, then check, in a forked child bounded to 3 s. The child passes when
// both return true.
ChildOutcome RunInChild(const std::function<bool()>& prepare, const std::function<bool()>& check);

// Runs check in a forked child, as user and group 65534 when we are root (root ignores
// file permissions). The child passes when check returns true. Bounded to 3 s.
ChildOutcome RunAsOrdinaryUser(const std::function<bool()>& check);

// Runs check in a forked child whose files may grow to at most maxBytes, as on a
// nearly full disk.
ChildOutcome RunWithFileSizeLimit(size_t maxBytes, const std::function<bool()>& check);

}  // namespace quindle::test
