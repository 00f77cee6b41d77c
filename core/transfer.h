#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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

// What a transfer measured besides its rates, for the machine-readable results.
struct TransferReport {
    uint64_t bytes = 0;
    uint64_t microseconds = 0;  // the time the rates are taken over
    bool complete = false;
    ConnectionFigures connection;
};

// Exact integer rates from the time in microseconds: trunc(bytes * 8000 / us) and
// trunc(bytes * 1000 / us), saturated at the types' limits; for a whole number of
// milliseconds the same as trunc(bytes * 8 / ms) and trunc(bytes / ms).
// microseconds must not be 0.
TransferResult ComputeRates(uint64_t bytes, uint64_t microseconds);

// The clock, the byte count and the live display of one transfer, in the order a
// test uses them: Prepare, open the connection, Start, AddBlock per block, Stop,
// close, then Result and the warning.
class TransferMeter {
  public:
    TransferMeter(TickCounter& clock, ProgressView& view, uint64_t expectedBytes, int32_t maxKbps,
                  int32_t maxTestTime);

    // Progress bar, speed scale and countdown as they stand before a transfer.
    void Prepare();

    // Takes the start tick; the time limit counts from here.
    void Start();
    // The per-block steps: count, progress, elapsed, speed, countdown, and the pump
    // (at most once per millisecond, so a fast link does not measure the window).
    void AddBlock(size_t bytes);
    // Every byte has been handed over; the server's confirmation is awaited now. The
    // wait may last kClosingAllowanceMs, and a Stop click ends it. Unless Confirmed()
    // follows, the transfer is incomplete and ends here, so the rate is that of the
    // bytes written, not of the wait.
    void AwaitConfirmation();
    // The server has confirmed: the wait belongs to the transfer (it really took that long).
    void Confirmed();
    // Counts no more than bytes: what the peer acknowledged of a transfer cut short.
    void LimitCount(uint64_t bytes) { count_ = std::min(count_, bytes); }
    // Takes the end time; a transfer that ran at all never measures zero time (equal
    // readings count as one millisecond, as equal ticks always did). A transfer
    // stopped by the user ends at the pump in which the Stop click came, so the time
    // the cancel box stood open is not counted.
    void Stop();

    // Consulted while an operation waits for the network: pumps the window, and says
    // whether to keep waiting. Before Start, while opening, a wait may last as long as
    // the time limit but at least kOpeningAllowanceMs; between Start and Stop, up to
    // the time limit; after Stop (closing, deleting), kClosingAllowanceMs, whatever the
    // cancel flag says, so a stopped test still cleans up on the server. With no time
    // allowed at all (a limit of 0), the first block may still take the opening
    // allowance to come, so that one block is read.
    bool KeepWaiting();

    // The download loop goes on while the limit is greater than or equal to the last
    // elapsed time; the upload loop and the warning need it strictly greater.
    bool WithinTimeLimit() const;
    bool TimeLeft() const;

    // A transfer that moved every byte but was not confirmed still counts as incomplete.
    bool Incomplete() const { return unconfirmedEndUs_.has_value() || count_ < expected_; }

    uint64_t Count() const { return count_; }
    uint64_t Expected() const { return expected_; }
    bool Started() const { return phase_ != Phase::Opening; }
    uint32_t LastElapsedMs() const { return lastElapsedMs_; }
    TransferResult Result() const;
    // The bytes, the time the rates are taken over and whether it was complete; the
    // connection figures are the caller's to add.
    TransferReport Report() const;

    static constexpr uint32_t kOpeningAllowanceMs = 10000;
    static constexpr uint32_t kClosingAllowanceMs = 5000;

  private:
    enum class Phase { Opening, Transferring, Confirming, Closing };

    void PumpNow(uint64_t nowUs);
    bool WaitedTooLong(uint32_t now) const;

    TickCounter& clock_;
    ProgressView& view_;
    const uint64_t expected_;
    const int32_t maxKbps_;
    const int32_t maxTestTime_;

    Phase phase_ = Phase::Opening;
    uint64_t count_ = 0;
    uint32_t phaseStartTick_ = 0;
    uint32_t startTick_ = 0;
    uint64_t startUs_ = 0;  // the rates are timed in microseconds, the rest in ticks
    uint64_t endUs_ = 0;
    uint32_t lastElapsedMs_ = 0;
    uint32_t lastPumpTick_ = 0;
    bool blockSeen_ = false;
    std::optional<uint64_t> unconfirmedEndUs_;  // the last write of a store not yet confirmed
    std::optional<uint64_t> cancelUs_;          // the pump in which the Stop click came
};

// The incomplete-transfer warning: when the time limit had not run out, the transfer
// was incomplete, and the test was not cancelled, beep and warn.
void WarnIfIncomplete(const TransferMeter& meter, Notifier& notifier, const std::string& message);

}  // namespace quindle
