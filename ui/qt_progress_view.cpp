// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt_progress_view.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "ui/accessible_values.h"
#include "ui/scale_label.h"

namespace quindle {

void SetSpeedBarScale(QProgressBar& bar, int32_t maxKbps) {
    NoteFullScale(bar, maxKbps);
    if (maxKbps > 0) {
        bar.setRange(0, maxKbps);
    } else {
        bar.setRange(0, 1);
        bar.setValue(0);
    }
}

void SetBarValue(QProgressBar& bar, uint64_t value) {
    const auto maximum = static_cast<uint64_t>(std::max(bar.maximum(), 0));
    bar.setValue(static_cast<int>(std::min(value, maximum)));
}

QtProgressView::QtProgressView(QProgressBar& progress, QProgressBar& speedBar, QLabel& scaleLabel,
                               QLabel& timeLabel, const StopRequest& stop, TickCounter& clock)
    : progressBar_(progress),
      speedBar_(speedBar),
      scaleLabel_(scaleLabel),
      timeLabel_(timeLabel),
      stop_(stop),
      clock_(clock) {}

void QtProgressView::PrepareProgress() {
    progressBar_.setRange(0, 100);
    progressBar_.repaint();
    sinceApplied_.invalidate();
}

void QtProgressView::PrepareSpeedScale(int32_t maxKbps) {
    maxKbps_ = maxKbps;
    SetSpeedBarScale(speedBar_, maxKbps);
    ShowFullScale(scaleLabel_, maxKbps);
    speedBar_.repaint();
    sinceApplied_.invalidate();
}

void QtProgressView::Pump() {
    if (stop_.Requested() || !sinceApplied_.isValid() ||
        sinceApplied_.hasExpired(kRepaintIntervalMs)) {
        ApplyHeldValues();
    }
    const uint32_t now = clock_.Now();
    if (!lastEventsTick_ || TicksBetween(*lastEventsTick_, now) >= kEventIntervalMs) {
        lastEventsTick_ = now;
        QCoreApplication::processEvents();
    }
}

void QtProgressView::ApplyHeldValues() {
    if (stop_.Requested()) {
        // The Stop click has emptied the bars and the countdown; what the stopped
        // transfer counted afterwards (while its connection closes) is not shown.
        progress_.reset();
        speed_.reset();
        timeLeft_.reset();
        return;
    }
    sinceApplied_.start();
    if (progress_) {
        SetBarValue(progressBar_, *progress_);
        progress_.reset();
    }
    if (speed_) {
        // With a scale of 0 the bar stays empty, whatever the rate.
        SetBarValue(speedBar_, maxKbps_ > 0 ? *speed_ : 0);
        speed_.reset();
    }
    if (timeLeft_) {
        timeLabel_.setText(QString::number(*timeLeft_));
        timeLeft_.reset();
    }
}

}  // namespace quindle
