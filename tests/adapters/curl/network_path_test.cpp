// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Which ways out the client takes, judged against this machine's own interfaces.

#include "adapters/curl/network_path.h"

#include <gtest/gtest.h>

namespace quindle::curl {
namespace {

TEST(NetworkPathTest, AWayOutThisMachineDoesNotHaveIsSaid) {
    const struct {
        const char* interfaceOrAddress;
        IpFamily family;
        const char* problem;  // the pattern of the reason, or nothing
    } cases[] = {
        {"", IpFamily::V6, nullptr},
        {"lo", IpFamily::Any, nullptr},
        {"lo", IpFamily::V4, nullptr},
        {"127.0.0.1", IpFamily::Any, nullptr},
        {"127.0.0.1", IpFamily::V6, "%1 is not an address of the family the tests are to use."},
        {"::1", IpFamily::V4, "%1 is not an address of the family the tests are to use."},
        {"quindle-none0", IpFamily::Any,
         "This machine has no network interface or local address %1."},
        {"192.0.2.77", IpFamily::Any, "This machine has no network interface or local address %1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interfaceOrAddress);
        const std::optional<UserText> problem = PathProblemOf({c.interfaceOrAddress, c.family});
        if (!c.problem) {
            EXPECT_FALSE(problem) << problem->pattern;
        } else {
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->pattern, c.problem);
            EXPECT_EQ(problem->values, std::vector<std::string>{c.interfaceOrAddress});
        }
    }
}

}  // namespace
}  // namespace quindle::curl
