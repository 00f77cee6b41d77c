// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/transfer.h"

#include <algorithm>
#include <limits>

namespace quindle {

namespace {

using Wide = unsigned __int128;

template <typename T>
T Saturated(Wide value) {
    return static_cast<T>(std::min<Wide>(value, std::numeric_limits<T>::max()));
}

uint64_t LimitMs(int32_t seconds) {
    return seconds < 0 ? 0 : static_cast<uint64_t>(seconds) * 1000;
}

}  // namespace

void AddUpTo(std::vector<ConnectionShare>& shares, uint64_t total) {
    if (shares.empty()) {
        return;
    }
    Wide sum = 0;
    for (const ConnectionShare& share : shares) {
        sum += share.bytes;
    }
    const auto largest = std::max_element(
        shares.begin(), shares.end(),
        [](const ConnectionShare& a, const ConnectionShare& b) { return a.bytes < b.bytes; });
    uint64_t given = 0;
    for (ConnectionShare& share : shares) {
        // Shares of nothing share the total evenly.
        share.bytes = sum == 0 ? total / shares.size()
                               : static_cast<uint64_t>(share.bytes * Wide{total} / sum);
        given += share.bytes;
    }
    largest->bytes += total - given;  // what rounding left
}

TransferResult ComputeRates(uint64_t bytes, uint64_t microseconds) {
    // In 128 bits, bytes * 8000 cannot overflow for any count.
    return {Saturated<uint32_t>(Wide{bytes} * 8000 / microseconds),
            Saturated<int32_t>(Wide{bytes} * 1000 / microseconds)};
}

TransferMeter::TransferMeter(TickCounter& clock, ProgressView& view, const StopRequest& stop,
                             uint64_t expectedBytes, TestLimits limits)
    : clock_(clock),
      view_(view),
      stop_(stop),
      expected_(expectedBytes),
      maxKbps_(limits.maxKbps),
      maxTestTime_(limits.maxTestTime) {
    phaseStartTick_ = clock_.Now();
    lastPumpTick_ = phaseStartTick_;
}

void TransferMeter::Prepare() {
    view_.PrepareProgress();
    view_.PrepareSpeedScale(maxKbps_);
    view_.ShowTimeLeft(maxTestTime_);
}

void TransferMeter::Start(uint64_t alreadyUs) {
    const uint64_t nowUs = clock_.NowMicroseconds();
    startUs_ = nowUs - std::min(alreadyUs, nowUs);
    startTick_ = TickCounter::TickOf(startUs_);
    phaseStartTick_ = startTick_;
    lastPumpTick_ = TickCounter::TickOf(nowUs);
    lastElapsedMs_ = ElapsedMs(nowUs);
    phase_ = Phase::Transferring;
}

void TransferMeter::AddBlock(size_t bytes) {
    blockSeen_ = true;
    const uint64_t nowUs = clock_.NowMicroseconds();
    lastElapsedMs_ = ElapsedMs(nowUs);
    if (!steadyFrom_ && lastElapsedMs_ >= kSlowStartMs) {
        steadyFrom_.emplace(count_, nowUs);  // the block that crossed the mark counts after it
    }
    count_ += bytes;
    if (!storeProgress_) {
        ShowFigures(count_);  // an upload's figures are taken at the pump
    }
    if (TicksBetween(lastPumpTick_, TickCounter::TickOf(nowUs)) >= 1) {
        PumpNow(nowUs);
    }
}

void TransferMeter::ShowFigures(uint64_t bytes) {
    view_.ShowProgress(Percent(bytes));
    view_.ShowBytes(bytes);
    if (lastElapsedMs_ > 0) {
        view_.ShowSpeed(OnTheScale(bytes * 8 / lastElapsedMs_));
        const int64_t left = int64_t{maxTestTime_} - lastElapsedMs_ / 1000;
        view_.ShowTimeLeft(std::max<int64_t>(left, 0));
    }
}

uint64_t TransferMeter::Percent(uint64_t bytes) const {
    if (expected_ == kSizeUnknown) {
        // No size to count towards: the share of the time limit gone, full at the end.
        const uint64_t limitMs = LimitMs(maxTestTime_);
        return dataEnded_ || limitMs == 0 ? 100
                                          : std::min<uint64_t>(lastElapsedMs_ * 100 / limitMs, 100);
    }
    return expected_ == 0 ? 100 : Saturated<uint64_t>(Wide{bytes} * 100 / expected_);
}

uint64_t TransferMeter::OnTheScale(uint64_t kbps) const {
    return std::min<uint64_t>(kbps, static_cast<uint64_t>(std::max(maxKbps_, 0)));
}

void TransferMeter::AwaitConfirmation() {
    phaseStartTick_ = clock_.Now();
    phase_ = Phase::Confirming;
}

void TransferMeter::EndConfirmation(bool confirmed) {
    if (phase_ != Phase::Confirming) {
        return;  // the time limit or a Stop click ended the wait first
    }
    const uint64_t nowUs = clock_.NowMicroseconds();
    lastElapsedMs_ = ElapsedMs(nowUs);
    fixedEndUs_ = nowUs;
    if (!confirmed) {
        unconfirmed_ = true;
        LimitCount(lastAcknowledged_);
    }
    phase_ = Phase::Closing;
}

void TransferMeter::CountOnlyAcknowledged() {
    if (!storeProgress_) {
        return;
    }
    // After a Stop click, what was acknowledged at the click; else what is by now.
    LimitCount(fixedEndUs_ ? lastAcknowledged_ : storeProgress_().acknowledged);
}

void TransferMeter::CountWhatTheServerHolds(std::optional<uint64_t> stored) {
    if (stored) {
        LimitCount(stored);
    } else {
        unconfirmed_ = true;
        unanswered_ = true;  // warned whatever the time limit says
    }
}

void TransferMeter::LimitCount(std::optional<uint64_t> bytes) {
    if (bytes) {
        count_ = std::min(count_, *bytes);
    }
}

void TransferMeter::Stop() {
    const uint64_t nowUs = clock_.NowMicroseconds();
    endUs_ = fixedEndUs_.value_or(nowUs);
    if (endUs_ == startUs_) {
        endUs_ = startUs_ + 1000;
    }
    phaseStartTick_ = TickCounter::TickOf(nowUs);
    phase_ = Phase::Closing;
    // A transfer shorter than one repaint leaves its last figures unseen otherwise.
    if (!stop_.Requested()) {
        view_.ShowProgress(Percent(count_));
        view_.ShowBytes(count_);
        view_.ShowSpeed(OnTheScale(ComputeRates(count_, endUs_ - startUs_).kbps));
    }
    view_.Flush();
}

bool TransferMeter::KeepWaiting() {
    const uint64_t nowUs = clock_.NowMicroseconds();
    if (phase_ == Phase::Confirming) {
        lastElapsedMs_ = ElapsedMs(nowUs);
    }
    PumpNow(nowUs);
    switch (phase_) {
        case Phase::Confirming:
            if (stop_.Requested()) {
                LimitCount(lastAcknowledged_);
                phase_ = Phase::Closing;
                return false;
            }
            return TimeLeft() || ReachedTimeLimitWhileConfirming(nowUs);
        case Phase::Opening:
        case Phase::Transferring:
            if (stop_.Requested()) {
                return false;
            }
            break;
        case Phase::Closing:
            break;
    }
    return !WaitedTooLong(clock_.Now());
}

bool TransferMeter::NextAllowance() {
    const uint32_t now = clock_.Now();
    if ((phase_ != Phase::Opening && phase_ != Phase::Closing) || WaitedTooLong(now)) {
        return false;
    }
    phaseStartTick_ = now;
    return true;
}

bool TransferMeter::ReachedTimeLimitWhileConfirming(uint64_t nowUs) {
    fixedEndUs_ = nowUs;
    phaseStartTick_ = TickCounter::TickOf(nowUs);
    phase_ = Phase::Closing;
    const bool stillTaking = lastAcknowledged_ && !serverHasAll_;
    LimitCount(lastAcknowledged_);
    if (stillTaking) {
        return true;  // a time-limited transfer; its confirmation may still come
    }
    unconfirmed_ = true;
    unanswered_ = true;
    return false;
}

bool TransferMeter::WaitedTooLong(uint32_t now) const {
    const uint64_t waited = TicksBetween(phaseStartTick_, now);
    switch (phase_) {
        case Phase::Opening:
            return waited > std::max<uint64_t>(LimitMs(maxTestTime_), kOpeningAllowanceMs);
        case Phase::Transferring:
            if (maxTestTime_ <= 0 && !blockSeen_) {
                return waited > kOpeningAllowanceMs;
            }
            return waited > LimitMs(maxTestTime_);
        case Phase::Confirming:
            return !TimeLeft();
        case Phase::Closing:
            return waited > kClosingAllowanceMs;
    }
    return true;
}

void TransferMeter::PumpNow(uint64_t nowUs) {
    lastPumpTick_ = TickCounter::TickOf(nowUs);
    const bool measuring = phase_ == Phase::Transferring || phase_ == Phase::Confirming;
    if (storeProgress_ && measuring && !fixedEndUs_) {
        // Once the transfer has ended the system may no longer say; the last word stands.
        const StoreProgress progress = storeProgress_();
        if (progress.acknowledged) {
            lastAcknowledged_ = std::min(*progress.acknowledged, count_);
        }
        serverHasAll_ = serverHasAll_ || progress.serverHasAll;
        ShowFigures(lastAcknowledged_.value_or(count_));
    }
    if (measuring && !fixedEndUs_) {
        const uint64_t shown = storeProgress_ ? lastAcknowledged_.value_or(count_) : count_;
        rate_.Reading(nowUs - startUs_, shown);
    }
    for (size_t i = 0; measuring && i < pumpHooks_.size(); ++i) {
        pumpHooks_[i](nowUs);
    }
    const bool cancelledBefore = stop_.Requested();
    view_.Pump();
    if (measuring && !cancelledBefore && stop_.Requested() && !fixedEndUs_) {
        fixedEndUs_ = nowUs;
    }
}

bool TransferMeter::WithinTimeLimit() const {
    return int64_t{maxTestTime_} * 1000 >= int64_t{lastElapsedMs_};
}

bool TransferMeter::TimeLeft() const {
    return int64_t{maxTestTime_} * 1000 > int64_t{lastElapsedMs_};
}

namespace {

uint64_t RatedMicroseconds(uint64_t startUs, uint64_t endUs) {
    const uint64_t us = endUs - startUs;
    return us == 0 ? 1'000'000 : us;
}

}  // namespace

TransferResult TransferMeter::Result() const {
    if (!Started()) {
        return {};
    }
    return ComputeRates(count_, RatedMicroseconds(startUs_, endUs_));
}

TransferReport TransferMeter::Report(bool dataEnded) const {
    if (!Started()) {
        return {};
    }
    EndedBy endedBy = EndedBy::Size;
    if (stop_.Requested()) {
        endedBy = EndedBy::Stop;
    } else if (!Incomplete()) {
        endedBy = expected_ == kSizeUnknown ? EndedBy::EndOfFile : EndedBy::Size;
    } else if (dataEnded) {
        endedBy = EndedBy::EndOfFile;
    } else if (WarningDue()) {
        endedBy = EndedBy::Failure;
    } else {
        endedBy = EndedBy::TimeLimit;
    }
    TransferReport report{count_, RatedMicroseconds(startUs_, endUs_), !Incomplete(), endedBy, {}};
    report.rate = rate_.Series(report.microseconds, count_);
    if (steadyFrom_ && endUs_ > steadyFrom_->second && count_ >= steadyFrom_->first) {
        report.steadyBytes = count_ - steadyFrom_->first;
        report.steadyMicroseconds = endUs_ - steadyFrom_->second;
    }
    return report;
}

bool TransferMeter::WarningDue() const {
    return Started() && Incomplete() && !stop_.Requested() &&
           (TimeLeft() || unanswered_ || MovedNothing());
}

void WarnIfIncomplete(const TransferMeter& meter, Notifier& notifier, const char* message,
                      const UserText& cause) {
    if (meter.WarningDue()) {
        notifier.Beep(BeepKind::Exclamation);
        const UserText nothing = {QUINDLE_TEXT("No data crossed the link within the time limit."),
                                  {}};
        notifier.ShowMessage(BoxKind::Warning, {message, {}},
                             cause.empty() && meter.MovedNothing() ? nothing : cause);
    }
}

}  // namespace quindle
