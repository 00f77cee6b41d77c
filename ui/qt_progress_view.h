// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <optional>

#include "core/stop_request.h"
#include "platform/progress_view.h"
#include "platform/tick_counter.h"

class QLabel;
class QProgressBar;

namespace quindle {

// A speed bar's scale 0..maxKbps. A maximum of 0 (or less) gives an empty bar: the
// toolkit would show its busy animation for a range of 0..0.
void SetSpeedBarScale(QProgressBar& bar, int32_t maxKbps);

// A bar's value, clamped to its range, so that a value past the maximum shows full.
void SetBarValue(QProgressBar& bar, uint64_t value);

// The main window's elements that one direction's transfer drives. Show* only hold
// the values; Pump hands the changed ones to the widgets (at most once a frame) and
// then runs the pending events, where a Stop click or the close box is handled.
class QtProgressView final : public ProgressView {
  public:
    // stop: the run's; once it is requested, nothing held is shown any more. clock:
    // the run's, which the pumps follow.
    QtProgressView(QProgressBar& progress, QProgressBar& speedBar, QLabel& scaleLabel,
                   QLabel& timeLabel, const StopRequest& stop, TickCounter& clock);

    void PrepareProgress() override;
    void PrepareSpeedScale(int32_t maxKbps) override;
    void ShowProgress(uint64_t percent) override { progress_ = percent; }
    void ShowSpeed(uint64_t kbps) override { speed_ = kbps; }
    void ShowTimeLeft(int64_t seconds) override { timeLeft_ = seconds; }
    void Flush() override { ApplyHeldValues(); }
    void Pump() override;

    // Values reach the widgets at most this often: a repaint of the bars costs far
    // more than the pump, which runs up to every millisecond, and a screen shows
    // about 60 frames a second.
    static constexpr qint64 kRepaintIntervalMs = 16;
    // The window's events are taken at most this often by the run's clock: a pass
    // over them at every millisecond's pump cost a third of a fast download's rate in
    // the window. A Stop click still ends a test within a few milliseconds.
    static constexpr uint32_t kEventIntervalMs = 5;

  private:
    void ApplyHeldValues();

    QProgressBar& progressBar_;
    QProgressBar& speedBar_;
    QLabel& scaleLabel_;
    QLabel& timeLabel_;
    const StopRequest& stop_;
    int32_t maxKbps_ = 0;
    std::optional<uint64_t> progress_;
    std::optional<uint64_t> speed_;
    std::optional<int64_t> timeLeft_;
    QElapsedTimer sinceApplied_;  // invalid until the first values after Prepare* are shown
    TickCounter& clock_;
    std::optional<uint32_t> lastEventsTick_;  // of the last pass over the events
};

}  // namespace quindle
