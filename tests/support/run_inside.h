// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// For tests on a link of the project's scripts (shaped-link, delayed-link): the
// running test starts itself again through the script, filtered to itself, and
// passes the verdict on.

#include <chrono>
#include <string>
#include <vector>

namespace quindle::test {

// Runs the current test again as the last arguments of command (the script and its
// own arguments), with the files of its output under folder. Skips the test when
// the script exits 77 (the machine does not permit the link), fails it when the run
// fails or outlasts timeout, and prints what the run printed.
void RunThisTestThrough(const std::vector<std::string>& command, const std::string& folder,
                        std::chrono::seconds timeout);

}  // namespace quindle::test
