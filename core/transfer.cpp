#include "core/transfer.h"

#include <algorithm>
#include <limits>

#include "core/globals.h"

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

TransferResult ComputeRates(uint64_t bytes, uint64_t microseconds) {
    // In 128 bits, bytes * 8000 cannot overflow for any count.
    return {Saturated<uint32_t>(Wide{bytes} * 8000 / microseconds),
            Saturated<int32_t>(Wide{bytes} * 1000 / microseconds)};
}

TransferMeter::TransferMeter(TickCounter& clock, ProgressView& view, uint64_t expectedBytes,
                             int32_t maxKbps, int32_t maxTestTime)
    : clock_(clock),
      view_(view),
      expected_(expectedBytes),
      maxKbps_(maxKbps),
      maxTestTime_(maxTestTime) {
    phaseStartTick_ = clock_.Now();
    lastPumpTick_ = phaseStartTick_;
}

void TransferMeter::Prepare() {
    view_.PrepareProgress();
    view_.PrepareSpeedScale(maxKbps_);
    view_.ShowTimeLeft(maxTestTime_);
}

void TransferMeter::Start() {
    startUs_ = clock_.NowMicroseconds();
    startTick_ = TickCounter::TickOf(startUs_);
    phaseStartTick_ = startTick_;
    lastPumpTick_ = startTick_;
    lastElapsedMs_ = 0;
    phase_ = Phase::Transferring;
}

void TransferMeter::AddBlock(size_t bytes) {
    blockSeen_ = true;
    count_ += bytes;
    view_.ShowProgress(expected_ == 0 ? 100 : count_ * 100 / expected_);
    view_.ShowBytes(count_);

    const uint64_t nowUs = clock_.NowMicroseconds();
    const uint32_t now = TickCounter::TickOf(nowUs);
    lastElapsedMs_ = TicksBetween(startTick_, now);
    if (lastElapsedMs_ > 0) {
        const uint64_t kbps = count_ * 8 / lastElapsedMs_;
        view_.ShowSpeed(std::min<uint64_t>(kbps, static_cast<uint64_t>(std::max(maxKbps_, 0))));
        const int64_t left = int64_t{maxTestTime_} - lastElapsedMs_ / 1000;
        view_.ShowTimeLeft(std::max<int64_t>(left, 0));
    }
    if (TicksBetween(lastPumpTick_, now) >= 1) {
        PumpNow(nowUs);
    }
}

void TransferMeter::AwaitConfirmation() {
    const uint64_t nowUs = clock_.NowMicroseconds();
    unconfirmedEndUs_ = nowUs;
    phaseStartTick_ = TickCounter::TickOf(nowUs);
    phase_ = Phase::Confirming;
}

void TransferMeter::Confirmed() {
    unconfirmedEndUs_.reset();
    lastElapsedMs_ = TicksBetween(startTick_, clock_.Now());
}

void TransferMeter::Stop() {
    const uint64_t nowUs = clock_.NowMicroseconds();
    endUs_ = cancelUs_ ? *cancelUs_ : unconfirmedEndUs_.value_or(nowUs);
    if (endUs_ == startUs_) {
        endUs_ = startUs_ + 1000;
    }
    phaseStartTick_ = TickCounter::TickOf(nowUs);
    phase_ = Phase::Closing;
}

bool TransferMeter::KeepWaiting() {
    PumpNow(clock_.NowMicroseconds());
    if (phase_ != Phase::Closing && CancelTest) {
        return false;
    }
    return !WaitedTooLong(clock_.Now());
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
        case Phase::Closing:
            return waited > kClosingAllowanceMs;
    }
    return true;
}

void TransferMeter::PumpNow(uint64_t nowUs) {
    lastPumpTick_ = TickCounter::TickOf(nowUs);
    const bool cancelledBefore = CancelTest;
    view_.Pump();
    if (phase_ == Phase::Transferring && !cancelledBefore && CancelTest) {
        cancelUs_ = nowUs;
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

TransferReport TransferMeter::Report() const {
    if (!Started()) {
        return {};
    }
    return {count_, RatedMicroseconds(startUs_, endUs_), !Incomplete(), {}};
}

void WarnIfIncomplete(const TransferMeter& meter, Notifier& notifier, const std::string& message) {
    if (meter.Started() && meter.TimeLeft() && meter.Incomplete() && !CancelTest) {
        notifier.Beep(BeepKind::Exclamation);
        notifier.ShowMessage(BoxKind::Warning, message);
    }
}

}  // namespace quindle
