// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/latency.h"
#include "core/rate_sampler.h"
#include "core/samples.h"
#include "core/stop_request.h"
#include "platform/internet_client.h"
#include "platform/notifier.h"
#include "platform/progress_view.h"
#include "platform/tick_counter.h"

namespace quindle {

// Every transfer moves data in blocks of at most this many bytes through one buffer.
inline constexpr size_t kBlockSize = 4096;

// The pair of rates a test returns: kilobits and kilobytes per second, 1000 to the kilo.
struct TransferResult {
    uint32_t kbps = 0;
    int32_t KBps = 0;
    bool operator==(const TransferResult&) const = default;
};

// How a transfer ended: every byte asked for moved (the size), the data ended first,
// the time limit, a Stop, or a failure (before the transfer or in it).
enum class EndedBy { Size, EndOfFile, TimeLimit, Stop, Failure };

// One connection's part of a transfer over several.
struct ConnectionShare {
    uint64_t bytes = 0;
    uint64_t microseconds = 0;  // from its request to its last byte
    std::string protocol = {};  // as ConnectionFigures names it; empty when unknown
    uint16_t localPort = 0;     // 0 when unknown
    bool operator==(const ConnectionShare&) const = default;
};

// The expected count of a transfer whose size nobody could tell: it goes on until its
// data ends (which makes it complete), the time limit or a Stop, and its progress bar
// follows the time.
inline constexpr uint64_t kSizeUnknown = std::numeric_limits<uint64_t>::max();

// What a transfer measured besides its rates, for the machine-readable results.
struct TransferReport {
    uint64_t bytes = 0;
    uint64_t microseconds = 0;  // the time the rates are taken over
    bool complete = false;
    EndedBy endedBy = EndedBy::Failure;  // a report never filled in: failed before the transfer
    ConnectionFigures connection;
    std::vector<ConnectionShare> shares = {};  // one per connection, when there were several
    // What moved after the first second (TCP's slow start left out), and over what
    // time; nothing for a transfer of a second or less.
    uint64_t steadyBytes = 0;
    uint64_t steadyMicroseconds = 0;
    LoadSamples load = {};  // the latency probes during the transfer, where asked for
    RateSeries rate = {};   // the count the display follows, over each interval
};

// The shares' bytes in proportion to themselves, scaled to add up to the transfer's
// total exactly; what rounding leaves goes to the largest.
void AddUpTo(std::vector<ConnectionShare>& shares, uint64_t total);

// Exact integer rates from the time in microseconds: trunc(bytes * 8000 / us) and
// trunc(bytes * 1000 / us), saturated at the types' limits; for a whole number of
// milliseconds the same as trunc(bytes * 8 / ms) and trunc(bytes / ms).
// microseconds must not be 0.
TransferResult ComputeRates(uint64_t bytes, uint64_t microseconds);

// What a test is held to: the speed bars' full scale in kilobits per second, and its
// time limit in seconds.
struct TestLimits {
    int32_t maxKbps = 0;
    int32_t maxTestTime = 0;
};

// What the far end of an upload has taken so far; asked at most once per pump.
using StoreProgressSource = std::function<StoreProgress()>;

// The clock, the byte count and the live display of one transfer, in the order a
// test uses them: Prepare, open the connection, Start, AddBlock per block, Stop,
// close, then Result and the warning. stop is the run's: read at each step.
class TransferMeter {
  public:
    TransferMeter(TickCounter& clock, ProgressView& view, const StopRequest& stop,
                  uint64_t expectedBytes, TestLimits limits);

    // Progress bar, speed scale and countdown as they stand before a transfer.
    void Prepare();

    // Takes the start; the time limit counts from here. alreadyUs: the transfer began
    // that long before now (the request went out on its connection then), so what
    // came with the answer's headers carries its time.
    void Start(uint64_t alreadyUs = 0);
    // An upload's display follows what the far end acknowledged, not what was handed
    // to the socket; a transfer cut short then counts only that (CountOnlyAcknowledged).
    void FollowAcknowledged(StoreProgressSource progress) { storeProgress_ = std::move(progress); }
    // Runs at each pump while the transfer is measured, the pumps of a wait included
    // (the latency probes ride on it); each hook added runs in turn.
    void OnPump(std::function<void(uint64_t nowUs)> hook) { pumpHooks_.push_back(std::move(hook)); }
    // The per-block steps: count, progress, elapsed, speed, countdown, and the pump
    // (at most once per millisecond, so a fast link does not measure the window).
    void AddBlock(size_t bytes);

    // Every byte has been handed over; the server's confirmation is awaited now, and
    // the wait is part of the transfer: the countdown goes on, the display follows
    // the acknowledgements, and the wait lasts until the time limit or a Stop click.
    // When the limit passes first, a server still taking the file makes this a
    // time-limited transfer of what it acknowledged, and the closing allowance
    // follows for its confirmation; a server that has read everything (or one that
    // cannot be told apart from it) and stays silent is given up at once, and the
    // user is warned.
    void AwaitConfirmation();
    // How the wait ended, if it was not given up first: the server confirmed the
    // store, or refused it (an incomplete transfer of what it acknowledged).
    void EndConfirmation(bool confirmed);
    // A transfer cut short (time limit, Stop) counts what the far end acknowledged by
    // then: bytes still queued in the network have not crossed the link.
    void CountOnlyAcknowledged();
    // After the transfer: the server's own count of a store cut short, where the far
    // end's acknowledgements were not the server's (a proxy's tunnel); without one the
    // count cannot be vouched for, and the user is warned.
    void CountWhatTheServerHolds(std::optional<uint64_t> stored);
    // Takes the end time; a transfer that ran at all never measures zero time (equal
    // readings count as one millisecond, as equal ticks always did). A transfer
    // stopped by the user ends at the pump in which the Stop click came, so the time
    // the cancel box stood open is not counted. The final figures are shown.
    void Stop();

    // Consulted while an operation waits for the network: pumps the window, and says
    // whether to keep waiting. Before Start, while opening, a wait may last as long as
    // the time limit but at least kOpeningAllowanceMs; between Start and Stop, up to
    // the time limit; after Stop (closing, deleting), kClosingAllowanceMs, whatever the
    // stop request says, so a stopped test still cleans up on the server. With no time
    // allowed at all (a limit of 0), the first block may still take the opening
    // allowance to come, so that one block is read.
    bool KeepWaiting();
    // Before Start and after Stop, each further connection to open or file to clean
    // up (a transfer over several connections) has the opening or closing allowance
    // of its own: a login, or a delete after a store cut short, is several round
    // trips, seconds on a long path. False when the last one's ran out: the server
    // does not answer, and the rest are not tried.
    bool NextAllowance();

    // The download loop goes on while the limit is greater than or equal to the last
    // elapsed time; the upload loop and the warning need it strictly greater.
    bool WithinTimeLimit() const;
    bool TimeLeft() const;

    // One of several connections ended before its share was in (it failed, or its
    // data ended): the transfer is incomplete, whatever the others brought.
    void NoteConnectionCutShort() { connectionCutShort_ = true; }
    // A connection added on the way brings its share of bytes to expect.
    void ExpectMore(uint64_t bytes) {
        if (expected_ != kSizeUnknown) {
            expected_ += bytes;
        }
    }
    // The data ended (on every connection): of a transfer of unknown size, the whole.
    void NoteDataEnded() { dataEnded_ = true; }

    // A transfer that moved every byte but was not confirmed still counts as incomplete.
    bool Incomplete() const {
        return unconfirmed_ || connectionCutShort_ ||
               (expected_ == kSizeUnknown ? !dataEnded_ : count_ < expected_);
    }
    // The incomplete-transfer warning is due: incomplete, not stopped, and either
    // before its time limit, given up unanswered, or with nothing moved at all.
    bool WarningDue() const;
    // The time limit passed, not a byte of what was expected had crossed, and the data
    // had not ended: there is no rate to give, only a failure. (With no time allowed
    // at all, nothing is what was asked for.)
    bool MovedNothing() const {
        return Started() && !stop_.Requested() && maxTestTime_ > 0 && !TimeLeft() && count_ == 0 &&
               expected_ > 0 && !dataEnded_ && Incomplete();
    }

    uint64_t Count() const { return count_; }
    uint64_t Expected() const { return expected_; }
    bool Started() const { return phase_ != Phase::Opening; }
    bool StopRequested() const { return stop_.Requested(); }
    uint32_t LastElapsedMs() const { return lastElapsedMs_; }
    uint64_t StartMicroseconds() const { return startUs_; }
    TransferResult Result() const;
    // The bytes, the time the rates are taken over, whether it was complete, and how it
    // ended (the data's end is the caller's to tell, dataEnded), and the rate over each
    // interval; the connection figures are the caller's to add.
    TransferReport Report(bool dataEnded = false) const;

    static constexpr uint32_t kOpeningAllowanceMs = 10000;
    static constexpr uint32_t kClosingAllowanceMs = 5000;
    // The steady-state rate leaves out this much of the start.
    static constexpr uint32_t kSlowStartMs = 1000;

  private:
    enum class Phase { Opening, Transferring, Confirming, Closing };

    void PumpNow(uint64_t nowUs);
    void ShowFigures(uint64_t bytes);
    uint64_t Percent(uint64_t bytes) const;
    uint64_t OnTheScale(uint64_t kbps) const;  // capped at the speed bar's maximum
    // The wait for the confirmation has reached the time limit: decides, as
    // AwaitConfirmation says, whether to wait on.
    bool ReachedTimeLimitWhileConfirming(uint64_t nowUs);
    bool WaitedTooLong(uint32_t now) const;
    void LimitCount(std::optional<uint64_t> bytes);
    uint32_t ElapsedMs(uint64_t nowUs) const {
        return TicksBetween(startTick_, TickCounter::TickOf(nowUs));
    }

    TickCounter& clock_;
    ProgressView& view_;
    const StopRequest& stop_;
    uint64_t expected_;
    const int32_t maxKbps_;
    const int32_t maxTestTime_;
    StoreProgressSource storeProgress_;
    std::vector<std::function<void(uint64_t)>> pumpHooks_;

    Phase phase_ = Phase::Opening;
    uint64_t count_ = 0;
    uint32_t phaseStartTick_ = 0;
    uint32_t startTick_ = 0;
    uint64_t startUs_ = 0;  // the rates are timed in microseconds, the rest in ticks
    uint64_t endUs_ = 0;
    uint32_t lastElapsedMs_ = 0;
    uint32_t lastPumpTick_ = 0;
    bool blockSeen_ = false;
    bool unconfirmed_ = false;  // every byte went out, but the server never confirmed
    bool connectionCutShort_ = false;
    bool dataEnded_ = false;
    bool unanswered_ = false;                   // ... and it had them all by the time limit
    std::optional<uint64_t> lastAcknowledged_;  // taken at the last pump
    bool serverHasAll_ = false;
    std::optional<uint64_t> fixedEndUs_;  // the end, where it came before Stop
    // The count and the time when the first second had passed.
    std::optional<std::pair<uint64_t, uint64_t>> steadyFrom_;
    RateSampler rate_;  // read at the pumps, of what the display shows
};

// The incomplete-transfer warning: when the time limit had not run out, the transfer
// was incomplete, and the test was not cancelled, beep and warn (WarningDue); also
// when nothing at all came by the limit. cause: what went wrong, where the client
// could tell (shown under the message).
void WarnIfIncomplete(const TransferMeter& meter, Notifier& notifier, const char* message,
                      const UserText& cause = {});

}  // namespace quindle
