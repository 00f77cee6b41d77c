// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/latency.h"
#include "core/stop_request.h"
#include "core/transfer.h"
#include "platform/internet_client.h"
#include "platform/tick_counter.h"

namespace quindle {

// A probe's answer and when it was started.
struct TimedProbe {
    uint64_t startedAtUs = 0;
    ProbeResult result;
};

// Probes started and not yet counted.
class ProbeSet {
  public:
    // Starts one at nowUs; false where the client cannot probe the address.
    bool Start(InternetSession& session, const std::string& address, uint64_t nowUs);
    // Takes in the answers of those that have ended.
    void Collect();
    bool Outstanding() const { return !outstanding_.empty(); }
    // The answers of the probes started before the first one still under way, in the
    // order they were started; the rest are dropped, not counted as lost (counting
    // those after it only where they ended quickly would favour short answers).
    std::vector<ProbeResult> Settle();
    // The same with the time each was started.
    std::vector<TimedProbe> SettleTimed();

  private:
    struct Started {
        uint64_t atUs = 0;
        std::unique_ptr<LatencyProbe> probe;
    };
    std::vector<Started> outstanding_;
    std::vector<TimedProbe> ended_;
};

// Probes of a server while a test loads the link, started from the test's pump: one
// on a new connection every kIntervalUs, however long the others take (a pace that
// waited for slow answers would sample the full queue less often than the empty
// one); a probe's few hundred bytes are a small share of any link worth testing. The
// load connections' own round trip is taken as often.
class LoadProbes {
  public:
    static constexpr uint64_t kIntervalUs = 200'000;
    using TcpSource = std::function<std::vector<TcpFigures>()>;

    // transferStartUs: the probes' times are told from it.
    LoadProbes(InternetSession& session, std::string address, TcpSource loadConnections,
               uint64_t transferStartUs);
    // Collects the probes that ended and starts the next when its time has come.
    void Tick(uint64_t nowUs);
    // What was found (the probes as ProbeSet::Settle gives them, with their times).
    LoadSamples Finish();

  private:
    InternetSession& session_;
    const std::string address_;
    const TcpSource loadConnections_;
    const uint64_t transferStartUs_;
    ProbeSet probes_;
    std::optional<uint64_t> lastStartUs_;
    LoadSamples samples_;
    bool probing_ = true;  // false once the client cannot probe
};

// Starts the probes of a test that asks for them (address not empty) into probes,
// ticked by the meter's pump, after its Start; probes must outlive the meter's measuring.
void ProbeDuring(std::optional<LoadProbes>& probes, const std::string& address,
                 InternetSession& session, TransferMeter& meter, LoadProbes::TcpSource tcp);
// Ends them, where there were any, before the session goes.
LoadSamples FinishProbes(std::optional<LoadProbes>& probes);

// The probes of a link at rest: kIdleProbes on new connections, kIdleSpacingUs
// apart, each waited for until it ends (each gives up by itself) or stop is asked.
// pump runs between the waits. Nothing where the client cannot probe.
inline constexpr size_t kIdleProbes = 20;
inline constexpr uint64_t kIdleSpacingUs = 50'000;
std::vector<ProbeResult> ProbeAtRest(InternetClient& client, TickCounter& clock,
                                     const std::string& address, const StopRequest& stop,
                                     const std::function<void()>& pump);

// Where a test's load probes go: the download's address itself; the upload's server.
std::string ProbeAddressOf(const StoreLogin& login);

}  // namespace quindle
