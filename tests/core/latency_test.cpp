// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/latency.h"

#include <gtest/gtest.h>

namespace quindle {
namespace {

TEST(Latency, IdleProbesGiveTheMinimumMedianJitterAndLoss) {
    const auto idle = SummarizeIdle({50.0, std::nullopt, 52.0, 48.0, 54.0});
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->sent, 5u);
    EXPECT_EQ(idle->answered, 4u);
    EXPECT_DOUBLE_EQ(*idle->minimumMs, 48);
    EXPECT_DOUBLE_EQ(*idle->medianMs, 51);
    // Neighbouring answers differ by 2, 4 and 6.
    EXPECT_DOUBLE_EQ(*idle->jitterMs, 4);
    EXPECT_DOUBLE_EQ(idle->LostShare(), 0.2);
    // Every probe lost is a loss of all of them, not a latency not measured.
    const auto lost = SummarizeIdle({std::nullopt, std::nullopt});
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->sent, 2u);
    EXPECT_EQ(lost->answered, 0u);
    EXPECT_DOUBLE_EQ(lost->LostShare(), 1.0);
    EXPECT_FALSE(lost->medianMs || lost->minimumMs || lost->jitterMs);
    EXPECT_EQ(LatencySentence(lost, std::nullopt), "No probe at rest was answered.");
    EXPECT_FALSE(SummarizeIdle({}));
}

TEST(Latency, TheWorstFivePercentAreLeftOutOfTheLoadedMedian) {
    std::vector<double> values(19, 100.0);
    values.push_back(5000);  // one in twenty: left out
    EXPECT_DOUBLE_EQ(TrimmedMedian(values), 100);
    // Fewer than twenty leave none out.
    EXPECT_DOUBLE_EQ(TrimmedMedian({10, 20, 1000}), 20);
    EXPECT_DOUBLE_EQ(TrimmedMedian({}), 0);
}

TEST(Latency, TheGradeFollowsTheIncreaseOverIdle) {
    const struct {
        double increaseMs;
        const char* grade;
    } cases[] = {{0, "A+"}, {4.9, "A+"}, {5, "A"},   {29.9, "A"},  {30, "B"},  {59.9, "B"},
                 {60, "C"}, {199, "C"},  {200, "D"}, {399.9, "D"}, {400, "F"}, {5000, "F"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(LatencyGrade(c.increaseMs), c.grade) << c.increaseMs;
    }
}

TEST(Latency, LoadedFiguresAreTakenOverIdle) {
    const auto loaded =
        SummarizeLoaded({{400.0, 410.0, std::nullopt, 420.0}, {380, 390, 395}, 7u}, 10.0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->sent, 4u);
    EXPECT_EQ(loaded->answered, 3u);
    EXPECT_DOUBLE_EQ(*loaded->medianMs, 410);
    EXPECT_DOUBLE_EQ(*loaded->increaseMs, 400);
    EXPECT_DOUBLE_EQ(*loaded->rpm, 60000.0 / 410);
    EXPECT_EQ(loaded->grade, "F");
    EXPECT_EQ(loaded->smoothedRttMs, 390);
    EXPECT_EQ(loaded->retransmits, 7u);
    // Quicker than at rest (noise), or with nothing at rest to go by: no increase.
    EXPECT_DOUBLE_EQ(*SummarizeLoaded({{9.0}}, 10.0)->increaseMs, 0);
    EXPECT_DOUBLE_EQ(*SummarizeLoaded({{90.0}}, std::nullopt)->increaseMs, 0);
    const auto lost = SummarizeLoaded({{std::nullopt}}, 10.0);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->sent, 1u);
    EXPECT_EQ(lost->answered, 0u);
    EXPECT_FALSE(lost->medianMs || lost->rpm);
    EXPECT_EQ(lost->grade, "");
    EXPECT_FALSE(SummarizeLoaded({{}}, 10.0));
}

TEST(Latency, TheSentenceSaysWhatWasMeasured) {
    const IdleLatency idle{20, 20, 10.2, 10.7, 0.4};
    LoadedLatency loaded;
    loaded.medianMs = 405;
    loaded.increaseMs = 394.3;
    loaded.rpm = 148.1;
    loaded.grade = "D";
    EXPECT_EQ(LatencySentence(idle, loaded),
              "Latency at rest 10.7 ms (jitter 0.4 ms, 0 % lost); under load 405 ms, 394 ms more, "
              "148 RPM, grade D.");
    EXPECT_EQ(LatencySentence(std::nullopt, loaded),
              "Latency under load 405 ms, 394 ms more, 148 RPM, grade D.");
    EXPECT_EQ(LatencySentence(std::nullopt, std::nullopt), "");
    // Every word goes through the language the window gives (here one that marks what it
    // was handed); only the figures and the full stop come in from outside.
    const auto marked = [](const UserText& text) { return "[" + text.pattern + "]"; };
    EXPECT_EQ(LatencySentence(idle, loaded, marked),
              "[Latency at rest %1 (jitter %2, %3 % lost)][; under load %1, %2 more, %3 RPM, "
              "grade %4].");
}

}  // namespace
}  // namespace quindle
