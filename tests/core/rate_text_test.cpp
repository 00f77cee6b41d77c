// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/rate_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quindle {
namespace {

TEST(RateText, BitRatesSwitchToMegabitsAtOneThousand) {
    const struct {
        uint32_t kbps;
        const char* text;
    } cases[] = {
        {0, "0 Kbits/sec"},
        {999, "999 Kbits/sec"},
        {1000, "1 Mbits/sec"},
        {1500, "1.5 Mbits/sec"},
        {1234, "1.23 Mbits/sec"},
        {1235, "1.24 Mbits/sec"},
        {1999, "2 Mbits/sec"},
        {2500, "2.5 Mbits/sec"},
        {1005, "1.01 Mbits/sec"},
        {1004, "1 Mbits/sec"},
        {4294967295u, "4294967.3 Mbits/sec"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BitRateText(c.kbps, "."), c.text) << c.kbps;
    }
}

TEST(RateText, UsesTheLocaleDecimalSeparator) {
    EXPECT_EQ(BitRateText(1500, ","), "1,5 Mbits/sec");
    EXPECT_EQ(BitRateText(2000, ","), "2 Mbits/sec");
}

TEST(RateText, ByteRates) {
    EXPECT_EQ(ByteRateText(153), "153 KBytes/sec");
    EXPECT_EQ(ByteRateText(0), "0 KBytes/sec");
}

// Each shorter form is cut, never rounded up past the setting; a tenth of 0 is left out.
TEST(RateText, FullScaleTextsGoFromTheDigitsToTheShortestForm) {
    using Texts = std::vector<std::string>;
    const struct {
        int32_t kbps;
        Texts texts;
    } cases[] = {
        {0, {"0"}},
        {999, {"999"}},
        {-5, {"-5"}},
        {1000, {"1000", "1 M", "1M"}},
        {1500, {"1500", "1.5 M", "1.5M", "1 M", "1M"}},
        {1099, {"1099", "1 M", "1M"}},
        {25000, {"25000", "25 M", "25M"}},
        {999999, {"999999", "999.9 M", "999.9M", "999 M", "999M"}},
        {1000000, {"1000000", "1 G", "1G"}},
        {2500000, {"2500000", "2.5 G", "2.5G", "2 G", "2G"}},
        {10000000, {"10000000", "10 G", "10G"}},
        {99999999, {"99999999", "99.9 G", "99.9G", "99 G", "99G"}},
        {INT32_MAX, {"2147483647", "2147.4 G", "2147.4G", "2147 G", "2147G"}},
        {-1500, {"-1500", "-1.5 M", "-1.5M", "-1 M", "-1M"}},
        {INT32_MIN, {"-2147483648", "-2147.4 G", "-2147.4G", "-2147 G", "-2147G"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FullScaleTexts(c.kbps, "."), c.texts) << c.kbps;
    }
    EXPECT_EQ(FullScaleTexts(2500000, ","), (Texts{"2500000", "2,5 G", "2,5G", "2 G", "2G"}));
}

}  // namespace
}  // namespace quindle
