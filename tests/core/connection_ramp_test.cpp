// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/connection_ramp.h"

#include <gtest/gtest.h>

#include <vector>

namespace quindle {
namespace {

// Each step is one interval: the bytes it brought. One more connection is asked for
// after the first, then after every interval that rose by more than 5 %.
TEST(ConnectionRamp, AddsOneEachIntervalWhileTheRateStillRises) {
    const struct {
        const char* name;
        std::vector<uint64_t> bytesPerInterval;
        std::vector<bool> adds;
    } cases[] = {
        {"rises then levels", {1000, 2000, 3000, 3100, 9000}, {true, true, true, false, false}},
        {"flat from the start", {1000, 1000, 5000}, {true, false, false}},
        {"just over the share", {1000, 1051, 1102}, {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionRamp ramp(0);
        uint64_t now = 0;
        uint64_t bytes = 0;
        size_t connections = 1;
        for (size_t i = 0; i < c.bytesPerInterval.size(); ++i) {
            bytes += c.bytesPerInterval[i];
            EXPECT_FALSE(ramp.AddOneNow(now + ConnectionRamp::kIntervalUs - 1, bytes, connections));
            now += ConnectionRamp::kIntervalUs;
            const bool added = ramp.AddOneNow(now, bytes, connections);
            EXPECT_EQ(added, c.adds[i]) << "interval " << i;
            connections += added ? 1 : 0;
        }
    }
}

TEST(ConnectionRamp, StopsAtTheMostConnections) {
    ConnectionRamp ramp(0);
    uint64_t bytes = 0;
    size_t connections = 1;
    for (uint64_t step = 1; step <= 40; ++step) {
        bytes += step * step * 1000;  // always rising
        connections += ramp.AddOneNow(step * ConnectionRamp::kIntervalUs, bytes, connections);
    }
    EXPECT_EQ(connections, ConnectionRamp::kMostConnections);
}

}  // namespace
}  // namespace quindle
