// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/load_probes.h"

#include <algorithm>
#include <utility>

#include "base/agent_name.h"
#include "core/url_text.h"

namespace quindle {

bool ProbeSet::Start(InternetSession& session, const std::string& address, uint64_t nowUs) {
    auto probe = session.StartProbe(address);
    if (!probe) {
        return false;
    }
    outstanding_.push_back({nowUs, std::move(probe)});
    return true;
}

void ProbeSet::Collect() {
    std::erase_if(outstanding_, [&](const Started& started) {
        const LatencyProbe::State state = started.probe->Now();
        if (state.done) {
            ended_.push_back({started.atUs, state.roundTripMs});
        }
        return state.done;
    });
}

std::vector<ProbeResult> ProbeSet::Settle() {
    std::vector<ProbeResult> results;
    for (const TimedProbe& probe : SettleTimed()) {
        results.push_back(probe.result);
    }
    return results;
}

std::vector<TimedProbe> ProbeSet::SettleTimed() {
    Collect();
    uint64_t firstUnfinishedUs = UINT64_MAX;
    for (const Started& started : outstanding_) {
        firstUnfinishedUs = std::min(firstUnfinishedUs, started.atUs);
    }
    outstanding_.clear();
    std::sort(ended_.begin(), ended_.end(), [](const TimedProbe& a, const TimedProbe& b) {
        return a.startedAtUs < b.startedAtUs;
    });
    std::erase_if(ended_,
                  [&](const TimedProbe& ended) { return ended.startedAtUs >= firstUnfinishedUs; });
    return std::exchange(ended_, {});
}

LoadProbes::LoadProbes(InternetSession& session, std::string address, TcpSource loadConnections,
                       uint64_t transferStartUs)
    : session_(session),
      address_(std::move(address)),
      loadConnections_(std::move(loadConnections)),
      transferStartUs_(transferStartUs) {}

void LoadProbes::Tick(uint64_t nowUs) {
    probes_.Collect();
    if (lastStartUs_ && nowUs - *lastStartUs_ < kIntervalUs) {
        return;
    }
    lastStartUs_ = nowUs;
    const std::vector<TcpFigures> tcp = loadConnections_();
    if (!tcp.empty()) {
        double sum = 0;
        unsigned retransmits = 0;
        for (const TcpFigures& figures : tcp) {
            sum += figures.smoothedRttMs;
            retransmits += figures.retransmits;
        }
        samples_.smoothedRttMs.push_back(sum / double(tcp.size()));
        samples_.retransmits = retransmits;
    }
    probing_ = probing_ && probes_.Start(session_, address_, nowUs);
}

LoadSamples FinishProbes(std::optional<LoadProbes>& probes) {
    LoadSamples samples = probes ? probes->Finish() : LoadSamples{};
    probes.reset();
    return samples;
}

LoadSamples LoadProbes::Finish() {
    for (const TimedProbe& probe : probes_.SettleTimed()) {
        samples_.probes.push_back(probe.result);
        const uint64_t sinceStartUs =
            probe.startedAtUs - std::min(probe.startedAtUs, transferStartUs_);
        samples_.sentAtMs.push_back(double(sinceStartUs) / 1000.0);
    }
    return std::move(samples_);
}

void ProbeDuring(std::optional<LoadProbes>& probes, const std::string& address,
                 InternetSession& session, TransferMeter& meter, LoadProbes::TcpSource tcp) {
    if (address.empty()) {
        return;
    }
    probes.emplace(session, address, std::move(tcp), meter.StartMicroseconds());
    meter.OnPump([&probes](uint64_t nowUs) {
        if (probes) {
            probes->Tick(nowUs);
        }
    });
}

std::vector<ProbeResult> ProbeAtRest(InternetClient& client, TickCounter& clock,
                                     const std::string& address, const StopRequest& stop,
                                     const std::function<void()>& pump) {
    auto session = client.OpenSession(kAgentName, [&] {
        pump();
        return !stop.Requested();
    });
    if (!session) {
        return {};
    }
    ProbeSet probes;
    size_t started = 0;
    uint64_t lastStartUs = 0;
    // Each probe gives up by itself; this bounds the whole should one not.
    const uint64_t deadlineUs = clock.NowMicroseconds() + kIdleProbes * kIdleSpacingUs +
                                uint64_t{LatencyProbe::kProbeTimeoutMs + 1000} * 1000;
    while (!stop.Requested()) {
        const uint64_t nowUs = clock.NowMicroseconds();
        if (nowUs > deadlineUs) {
            break;
        }
        if (started < kIdleProbes && (started == 0 || nowUs - lastStartUs >= kIdleSpacingUs)) {
            if (!probes.Start(*session, address, nowUs)) {
                break;  // the client cannot probe this address
            }
            ++started;
            lastStartUs = nowUs;
        }
        probes.Collect();
        if (started == kIdleProbes && !probes.Outstanding()) {
            break;
        }
        if (!session->AwaitNetwork()) {
            break;
        }
    }
    return probes.Settle();  // before the session the probes belong to
}

std::string ProbeAddressOf(const StoreLogin& login) {
    const StoreProtocolFacts& facts = FactsOf(login.protocol);
    if (facts.family == StoreFamily::Http) {
        return login.address;
    }
    return std::string(facts.scheme) + "://" + HostInUrl(login.host) + ":" +
           std::to_string(login.port) + "/";
}

}  // namespace quindle
