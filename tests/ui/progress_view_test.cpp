// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "core/stop_request.h"
#include "tests/support/fakes.h"
#include "ui/qt_progress_view.h"

namespace quindle::test {
namespace {

class ProgressViewTest : public ::testing::Test {
  protected:
    QProgressBar progress;
    QProgressBar speed;
    QLabel scale;
    QLabel timeLeft;
    StopRequest stop;
    test::FakeClock clock;
    QtProgressView view{progress, speed, scale, timeLeft, stop, clock};
};

TEST_F(ProgressViewTest, PrepareSetsTheRangesAndTheScaleLabel) {
    progress.setRange(0, 5);
    view.PrepareProgress();
    view.PrepareSpeedScale(2000);
    EXPECT_EQ(progress.minimum(), 0);
    EXPECT_EQ(progress.maximum(), 100);
    EXPECT_EQ(speed.maximum(), 2000);
    EXPECT_EQ(scale.text(), QStringLiteral("2000"));
}

TEST_F(ProgressViewTest, ValuesReachTheWidgetsOnlyAtThePump) {
    view.PrepareProgress();
    view.PrepareSpeedScale(1000);
    view.ShowProgress(40);
    view.ShowSpeed(300);
    view.ShowTimeLeft(7);
    EXPECT_NE(progress.value(), 40);
    EXPECT_NE(speed.value(), 300);
    EXPECT_EQ(timeLeft.text(), QString());

    view.Pump();
    EXPECT_EQ(progress.value(), 40);
    EXPECT_EQ(speed.value(), 300);
    EXPECT_EQ(timeLeft.text(), QStringLiteral("7"));
}

// Repaints are held to one a frame; a value held back by a pump soon after the last
// one is not lost but shown by the first pump a frame later.
TEST_F(ProgressViewTest, AValueHeldBackWithinAFrameIsShownByALaterPump) {
    view.PrepareProgress();
    view.PrepareSpeedScale(1000);
    view.ShowProgress(10);
    view.Pump();
    ASSERT_EQ(progress.value(), 10);
    view.ShowProgress(20);
    view.ShowTimeLeft(4);
    view.Pump();  // held back, or shown when the machine was slow to get here
    QTest::qSleep(QtProgressView::kRepaintIntervalMs + 5);
    view.Pump();
    EXPECT_EQ(progress.value(), 20);
    EXPECT_EQ(timeLeft.text(), QStringLiteral("4"));
}

// The last figures of a transfer reach the widgets at once, within the frame.
TEST_F(ProgressViewTest, FlushShowsTheHeldValuesAtOnce) {
    view.PrepareProgress();
    view.PrepareSpeedScale(1000);
    view.ShowSpeed(100);
    view.Pump();
    view.ShowSpeed(700);
    view.ShowProgress(100);
    view.Flush();
    EXPECT_EQ(speed.value(), 700);
    EXPECT_EQ(progress.value(), 100);
}

// A Stop click empties the bars inside a pump; what the stopped transfer still
// counts while its connection closes must not fill them again at a later pump.
TEST_F(ProgressViewTest, NothingHeldIsShownAfterAStop) {
    view.PrepareProgress();
    view.PrepareSpeedScale(1000);
    view.ShowSpeed(600);
    view.Pump();
    ASSERT_EQ(speed.value(), 600);

    stop.Request();  // the Stop click, as the main window handles it
    speed.setValue(0);
    timeLeft.clear();
    view.ShowProgress(70);
    view.ShowSpeed(500);
    view.ShowTimeLeft(3);
    view.Pump();
    EXPECT_EQ(speed.value(), 0);
    EXPECT_EQ(timeLeft.text(), QString());
    EXPECT_NE(progress.value(), 70);
}

// QProgressBar ignores a value outside its range and shows a busy animation for a
// range of 0..0; neither may reach the user.
TEST_F(ProgressViewTest, ValuesPastTheMaximumShowFullAndAZeroScaleShowsEmpty) {
    struct Case {
        int32_t scale;
        uint64_t percent, kbps;
        int expectedPercent, expectedSpeed;
    };
    const Case cases[] = {
        {1000, 130, 1500, 100, 1000},
        {1000, 100, 1000, 100, 1000},
        {0, 50, 700, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        view.PrepareProgress();
        view.PrepareSpeedScale(c.scale);
        view.ShowProgress(c.percent);
        view.ShowSpeed(c.kbps);
        view.Pump();
        EXPECT_EQ(progress.value(), c.expectedPercent);
        EXPECT_EQ(speed.value(), c.expectedSpeed);
        EXPECT_GT(speed.maximum(), speed.minimum()) << "a 0..0 range animates";
    }
}

TEST(SpeedBarScale, ZeroAndNegativeScalesGiveAnEmptyBar) {
    for (const int32_t scale : {0, -5}) {
        QProgressBar bar;
        bar.setRange(0, 100);
        bar.setValue(60);
        SetSpeedBarScale(bar, scale);
        EXPECT_EQ(bar.value(), 0);
        EXPECT_GT(bar.maximum(), bar.minimum());
    }
}

// The window's events are taken at most every few milliseconds of the run's clock,
// however often the run pumps: each pass costs the display a round trip.
TEST_F(ProgressViewTest, EventsAreTakenEveryFewMillisecondsOfTheRunsClock) {
    view.Pump();
    int handled = 0;
    QTimer::singleShot(0, [&handled] { ++handled; });
    view.Pump();
    EXPECT_EQ(handled, 0);
    clock.Advance(QtProgressView::kEventIntervalMs);
    view.Pump();
    EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace quindle::test
