// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/transfer.h"

#include <gtest/gtest.h>

#include "core/rate_sampler.h"
#include "tests/support/fakes.h"

namespace quindle {
namespace {

using test::FakeClock;
using test::RecordingNotifier;
using test::RecordingView;

TEST(ComputeRates, ExactIntegerRates) {
    const struct {
        uint64_t bytes;
        uint64_t us;
        TransferResult expected;
    } cases[] = {
        {1'000'000, 3'000'000, {2666, 333}},
        {12'345'678, 10'000'000, {9876, 1234}},
        {999, 1'000'000, {7, 0}},
        {500'000, 1'000'000, {4000, 500}},  // exact, where a float factor gave 3999
        {1'250'000, 1'000'000, {10000, 1250}},
        {4096, 1000, {32768, 4096}},
        {uint64_t{5} << 32, 1'000'000, {171798691, 21474836}},  // past 4 GiB, nothing wraps
        {uint64_t{1} << 60, 1000, {4294967295u, 2147483647}},   // saturated, not wrapped
        {uint64_t{1} << 63, 1, {4294967295u, 2147483647}},      // the product fits too
        // A fast link: 10 MB in 5.432 ms, where whole milliseconds read 16 000 or 11 428 Mbit/s.
        {10'000'000, 5432, {14727540, 1840942}},
        {1'000'000, 1'000'001, {7999, 999}},  // a microsecond past a second: cut, not rounded
        {1, 1, {8000, 1000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeRates(c.bytes, c.us), c.expected) << c.bytes << " in " << c.us << " us";
    }
}

class TransferMeterTest : public ::testing::Test {
  protected:
    FakeClock clock{1000};
    StopRequest stop;
    RecordingView view;
    RecordingNotifier notifier;
};

TEST_F(TransferMeterTest, PreparesBarsAndCountdown) {
    TransferMeter meter(clock, view, stop, 10000, {1500, 10});
    meter.Prepare();
    EXPECT_EQ(view.progressPrepared, 1);
    EXPECT_EQ(view.speedScale, 1500);
    EXPECT_EQ(view.timeLeft, std::vector<int64_t>{10});
}

TEST_F(TransferMeterTest, BlockStepsShowProgressSpeedAndCountdown) {
    TransferMeter meter(clock, view, stop, 10000, {1000, 10});
    meter.Start();
    clock.Advance(3700);
    meter.AddBlock(4096);
    EXPECT_EQ(view.progress.back(), 40u);
    EXPECT_EQ(view.speed.back(), 8u);  // 4096 bytes in 3.7 s
    EXPECT_EQ(view.timeLeft.back(), 7);
    EXPECT_EQ(view.pumps, 1);
}

TEST_F(TransferMeterTest, SpeedBarIsCappedAtItsScale) {
    TransferMeter meter(clock, view, stop, 1'000'000, {1000, 10});
    meter.Start();
    clock.Advance(1000);
    meter.AddBlock(187'500);  // 1500 kbps
    EXPECT_EQ(view.speed.back(), 1000u);
}

TEST_F(TransferMeterTest, CountdownNeverGoesBelowZero) {
    TransferMeter meter(clock, view, stop, 1'000'000, {1000, 10});
    meter.Start();
    clock.Advance(11500);  // one transfer call that returned late
    meter.AddBlock(4096);
    EXPECT_EQ(view.timeLeft.back(), 0);
    EXPECT_FALSE(meter.WithinTimeLimit());
}

TEST_F(TransferMeterTest, NothingIsShownWhileTheClockHasNotMoved) {
    TransferMeter meter(clock, view, stop, 10000, {1000, 10});
    meter.Start();
    meter.AddBlock(4096);
    EXPECT_EQ(view.progress.back(), 40u);
    EXPECT_TRUE(view.speed.empty());
    EXPECT_TRUE(view.timeLeft.empty());
}

TEST_F(TransferMeterTest, PumpsAtMostOncePerMillisecond) {
    TransferMeter meter(clock, view, stop, 1'000'000, {1000, 10});
    meter.Start();
    for (int i = 0; i < 10; ++i) {
        meter.AddBlock(4096);  // ten blocks within the same millisecond
    }
    EXPECT_EQ(view.pumps, 0);
    clock.Advance(1);
    meter.AddBlock(4096);
    meter.AddBlock(4096);
    EXPECT_EQ(view.pumps, 1);
    EXPECT_EQ(view.progress.size(), 12u);  // the values still follow every block
}

TEST_F(TransferMeterTest, EndTickNeverEqualsTheStart) {
    TransferMeter meter(clock, view, stop, 4096, {1000, 10});
    meter.Start();
    meter.AddBlock(4096);
    meter.Stop();
    EXPECT_EQ(meter.Result(), (TransferResult{32768, 4096}));  // timed as 1 ms
}

// A transfer over before the first millisecond showed no speed while it ran; its
// final figures are shown, and handed to the widgets, as it stops.
TEST_F(TransferMeterTest, AShortTransferShowsItsLastFigures) {
    TransferMeter meter(clock, view, stop, 8192, {100000, 10});
    meter.Start();
    meter.AddBlock(4096);
    clock.AdvanceMicroseconds(500);
    meter.AddBlock(4096);
    ASSERT_TRUE(view.speed.empty());
    meter.Stop();
    EXPECT_EQ(view.speed, std::vector<uint64_t>{100000});  // 131 072 kbps, capped at the scale
    EXPECT_EQ(view.progress.back(), 100u);
    EXPECT_EQ(view.flushes, 1);
}

TEST_F(TransferMeterTest, RatesAreTimedInMicroseconds) {
    TransferMeter meter(clock, view, stop, 10'000'000, {1000, 10});
    meter.Start();
    clock.AdvanceMicroseconds(5432);
    meter.AddBlock(10'000'000);
    meter.Stop();
    EXPECT_EQ(meter.LastElapsedMs(), 5u);  // the countdown and the limit keep whole ticks
    EXPECT_EQ(meter.Result(), (TransferResult{14727540, 1840942}));
}

// The steady-state figures start with the block after the first second: what came in
// TCP's slow start is left out.
TEST_F(TransferMeterTest, TheSteadyStateLeavesOutTheFirstSecond) {
    TransferMeter meter(clock, view, stop, 10'000'000, {1000, 10});
    meter.Start();
    clock.Advance(999);
    meter.AddBlock(4096);  // within the first second
    clock.Advance(1);
    meter.AddBlock(1000);  // the first block at one second
    clock.Advance(1000);
    meter.AddBlock(3000);
    meter.Stop();
    const TransferReport report = meter.Report();
    EXPECT_EQ(report.bytes, 8096u);
    EXPECT_EQ(report.steadyBytes, 4000u);
    EXPECT_EQ(report.steadyMicroseconds, 1'000'000u);

    TransferMeter brief(clock, view, stop, 10'000'000, {1000, 10});
    brief.Start();
    clock.Advance(999);
    brief.AddBlock(4096);
    brief.Stop();
    EXPECT_EQ(brief.Report().steadyMicroseconds, 0u);  // a second or less: no steady state
}

TEST_F(TransferMeterTest, StopClickInsideAPumpEndsTheTimeAtThatPump) {
    TransferMeter meter(clock, view, stop, 10'000'000, {1000, 10});
    meter.Start();
    clock.AdvanceMicroseconds(1500);
    view.onPump = [&] {
        stop.Request();
        clock.Advance(30000);
    };
    meter.AddBlock(1'000'000);  // pumps: a tick has passed
    meter.Stop();
    EXPECT_EQ(meter.Result(), (TransferResult{5333333, 666666}));  // 1 MB in 1.5 ms
}

TEST_F(TransferMeterTest, WrapOfTheTickCounterBetweenReadings) {
    FakeClock wrapping(0xFFFFFF00u);
    TransferMeter meter(wrapping, view, stop, 1'000'000, {1000, 10});
    meter.Start();
    wrapping.Advance(1000);  // crosses 2^32
    meter.AddBlock(500'000);
    meter.Stop();
    EXPECT_EQ(meter.LastElapsedMs(), 1000u);
    EXPECT_EQ(meter.Result(), (TransferResult{4000, 500}));
}

TEST_F(TransferMeterTest, TimeLimitComparisons) {
    TransferMeter meter(clock, view, stop, 1'000'000, {1000, 10});
    meter.Start();
    clock.Advance(10000);
    meter.AddBlock(1);
    EXPECT_TRUE(meter.WithinTimeLimit());  // download: limit >= elapsed goes on
    EXPECT_FALSE(meter.TimeLeft());        // upload and warning: limit > elapsed
}

TEST_F(TransferMeterTest, TimeOfTheCancelBoxIsNotCounted) {
    TransferMeter meter(clock, view, stop, 1'000'000, {1000, 10});
    meter.Start();
    view.onPump = [&] {
        stop.Request();
        clock.Advance(30000);  // the box stood open for half a minute
    };
    clock.Advance(1000);
    meter.AddBlock(125'000);
    meter.Stop();
    EXPECT_EQ(meter.Result(), (TransferResult{1000, 125}));
}

TEST_F(TransferMeterTest, IncompleteTransferWarning) {
    const struct {
        const char* name;
        uint32_t elapsedMs;
        uint64_t bytes;
        bool cancelled;
        bool warns;
    } cases[] = {
        {"ended early", 4000, 4000, false, true},
        {"time limit reached", 10000, 4000, false, false},
        {"cancelled", 4000, 4000, true, false},
        {"complete", 4000, 10000, false, false},
        {"more than expected", 4000, 12000, false, false},
    };
    for (const auto& c : cases) {
        RecordingNotifier boxes;
        TransferMeter meter(clock, view, stop, 10000, {1000, 10});
        meter.Start();
        clock.Advance(c.elapsedMs);
        meter.AddBlock(c.bytes);
        meter.Stop();
        if (c.cancelled) {
            stop.Request();
        }
        WarnIfIncomplete(meter, boxes,
                         "Unable to download entire file. Results may be inaccurate.");
        const std::vector<std::string> warned = {
            "beep:exclamation",
            "box:warning:Unable to download entire file. Results may be inaccurate."};
        EXPECT_EQ(boxes.events, c.warns ? warned : std::vector<std::string>{}) << c.name;
        stop.Clear();
    }
}

TEST_F(TransferMeterTest, NoWarningWhenTheTransferNeverStarted) {
    TransferMeter meter(clock, view, stop, 10000, {1000, 10});
    WarnIfIncomplete(meter, notifier, "warning");
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_EQ(meter.Result(), TransferResult{});
}

TEST_F(TransferMeterTest, WaitsAreBoundedPerPhase) {
    TransferMeter meter(clock, view, stop, 10000, {1000, 2});
    // Opening: at least the opening allowance, even with a short time limit.
    clock.Advance(TransferMeter::kOpeningAllowanceMs);
    EXPECT_TRUE(meter.KeepWaiting());
    clock.Advance(1);
    EXPECT_FALSE(meter.KeepWaiting());

    meter.Start();
    clock.Advance(2000);
    EXPECT_TRUE(meter.KeepWaiting());
    clock.Advance(1);
    EXPECT_FALSE(meter.KeepWaiting());

    // Closing goes on after a cancel, for its own allowance.
    stop.Request();
    meter.Stop();
    EXPECT_TRUE(meter.KeepWaiting());
    clock.Advance(TransferMeter::kClosingAllowanceMs + 1);
    EXPECT_FALSE(meter.KeepWaiting());
    EXPECT_GE(view.pumps, 5);
}

// Blocks every stepMs for ms, at bytesPerMs(t) where t is the block's time from the
// transfer's start.
template <typename Rate>
void Feed(TransferMeter& meter, FakeClock& clock, uint32_t ms, Rate bytesPerMs,
          uint32_t stepMs = 1) {
    for (uint32_t done = 0; done < ms; done += stepMs) {
        clock.Advance(stepMs);
        meter.AddBlock(bytesPerMs(meter.LastElapsedMs() + stepMs) * stepMs);
    }
}

auto Steady(uint64_t bytesPerMs) {
    return [bytesPerMs](uint64_t) { return bytesPerMs; };
}

// The rate over each 100 ms: a stall's bytes, when they come, are spread over the
// intervals it lasted, and the last interval's rate is over its own length.
TEST_F(TransferMeterTest, RateSamplesSpreadAStallOverItsIntervals) {
    TransferMeter meter(clock, view, stop, 10'000'000, {1000, 10});
    meter.Start();
    Feed(meter, clock, 300, Steady(1500));  // 12 000 kbps
    clock.Advance(500);
    meter.AddBlock(250'000);  // what waited in the buffers all the while
    Feed(meter, clock, 200, Steady(1500));
    Feed(meter, clock, 50, Steady(750));
    meter.Stop();
    const RateSeries rate = meter.Report().rate;
    EXPECT_EQ(rate.intervalMs, 100u);
    EXPECT_EQ(rate.kbps, (std::vector<uint64_t>{12000, 12000, 12000, 4000, 4000, 4000, 4000, 4000,
                                                12000, 12000, 6000}));
}

// Bytes the count takes at the transfer's last instant (acknowledgements that catch up
// as it ends) came before it: spread over the interval before that instant, never
// made a rate over the millisecond an interval had just begun.
TEST(RateSampler, BytesCountedAtTheLastInstantAreSpreadOverTheIntervalBefore) {
    RateSampler sampler;
    uint64_t bytes = 0;
    for (uint64_t ms = 1; ms <= 301; ++ms) {
        bytes += 1500;  // 12 000 kbps
        sampler.Reading(ms * 1000, bytes);
    }
    const RateSeries rate = sampler.Series(301'000, bytes + 150'000);
    ASSERT_EQ(rate.kbps.size(), 4u);
    // 150 000 bytes over the 100 ms before the end: another 12 000 kbps over them.
    EXPECT_EQ(rate.kbps, (std::vector<uint64_t>{12000, 12000, 23880, 24000}));
}

// An upload's samples are of what the far end acknowledged, as its display is, not
// of what was handed to the socket.
TEST_F(TransferMeterTest, RateSamplesOfAnUploadFollowTheAcknowledgements) {
    TransferMeter meter(clock, view, stop, 10'000'000, {100000, 10});
    meter.Start();
    meter.FollowAcknowledged([&meter] { return StoreProgress{meter.Count() / 2, false}; });
    Feed(meter, clock, 1000, Steady(1500));
    meter.CountOnlyAcknowledged();
    meter.Stop();
    const TransferReport report = meter.Report();
    EXPECT_EQ(report.bytes, 750'000u);
    EXPECT_EQ(report.rate.kbps, std::vector<uint64_t>(10, 6000));
}

// However long the transfer, at most 1200 values: neighbours merge into their mean
// and the interval doubles as often as it takes.
TEST_F(TransferMeterTest, ALongTransferMergesNeighboursAndDoublesTheInterval) {
    const struct {
        uint32_t ms;
        uint32_t intervalMs;
        size_t values;
    } cases[] = {{120'000, 100, 1200}, {120'010, 200, 601}, {300'100, 400, 751}};
    for (const auto& c : cases) {
        TransferMeter meter(clock, view, stop, 1ull << 40, {1000, 1000});
        meter.Start();
        Feed(meter, clock, c.ms, Steady(1000), 10);
        meter.Stop();
        const RateSeries rate = meter.Report().rate;
        EXPECT_EQ(rate.intervalMs, c.intervalMs) << c.ms;
        EXPECT_EQ(rate.kbps, std::vector<uint64_t>(c.values, 8000)) << c.ms;
    }
    // 1000 and 3000 bytes per ms by turns each 100 ms for 150 s, then 500 for 150.1 s.
    TransferMeter meter(clock, view, stop, 1ull << 40, {1000, 1000});
    meter.Start();
    Feed(
        meter, clock, 150'000, [](uint64_t t) { return (t - 1) / 100 % 2 == 0 ? 1000 : 3000; }, 10);
    Feed(meter, clock, 150'100, Steady(500), 10);
    meter.Stop();
    const RateSeries rate = meter.Report().rate;
    EXPECT_EQ(rate.intervalMs, 400u);
    std::vector<uint64_t> expected(375, 16000);
    expected.resize(751, 4000);
    EXPECT_EQ(rate.kbps, expected);
}

TEST_F(TransferMeterTest, CancelEndsWaitsWhileOpeningAndTransferring) {
    TransferMeter meter(clock, view, stop, 10000, {1000, 10});
    view.onPump = [this] { stop.Request(); };
    EXPECT_FALSE(meter.KeepWaiting());
    stop.Clear();
    meter.Start();
    EXPECT_FALSE(meter.KeepWaiting());
}

}  // namespace
}  // namespace quindle
