#include "core/rate_text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quindle
