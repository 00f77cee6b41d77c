// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Pushgateway's group of a probe: a name that is not a plain word (a slash, a
// space, nothing at all) goes in the gateway's base64 form, so it names no other group.
// The push itself meets real gateways in tests/system/fleet.

#include "adapters/curl/metrics_push.h"

#include <gtest/gtest.h>

namespace quindle::test {
namespace {

TEST(MetricsPush, EachProbeHasAGroupOfItsOwn) {
    const struct {
        const char* instance;
        const char* path;
    } cases[] = {
        {"site-7.example_org", "/metrics/job/quindle/instance/site-7.example_org"},
        {"a/b", "/metrics/job/quindle/instance@base64/YS9i"},
        {"site 7", "/metrics/job/quindle/instance@base64/c2l0ZSA3"},
        {"\xfb\xff", "/metrics/job/quindle/instance@base64/-_8="},  // the URL-safe alphabet
        {"", "/metrics/job/quindle/instance@base64/="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GroupingPath("quindle", c.instance), c.path) << c.instance;
    }
}

}  // namespace
}  // namespace quindle::test
