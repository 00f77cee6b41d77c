// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/user_text.h"

namespace quindle {

// One probe: a new connection and a short exchange on it. Its round trip in
// milliseconds, or nothing when no answer came in time (a lost probe).
using ProbeResult = std::optional<double>;

// What the probes during one test's load found, for SummarizeLoaded.
struct LoadSamples {
    std::vector<ProbeResult> probes;
    std::vector<double> smoothedRttMs = {};    // the load connections' mean, at each sample
    std::optional<unsigned> retransmits = {};  // theirs, summed, at the last sample
    // When each of probes went out, in ms from the transfer's start.
    std::vector<double> sentAtMs = {};
};

// The probes of a link at rest, before the tests. The figures are nothing when no
// probe was answered (all of them lost).
struct IdleLatency {
    size_t sent = 0;
    size_t answered = 0;
    std::optional<double> minimumMs;
    std::optional<double> medianMs;
    std::optional<double> jitterMs;  // the mean difference between neighbouring answers
    double LostShare() const { return sent > 0 ? double(sent - answered) / double(sent) : 0; }
};

// Nothing when no probe was sent.
std::optional<IdleLatency> SummarizeIdle(const std::vector<ProbeResult>& probes);

// The probes during one direction's transfer, beside what the kernel says of the
// load connections themselves.
// The figures of the answers are nothing when none was answered.
struct LoadedLatency {
    size_t sent = 0;
    size_t answered = 0;
    std::optional<double> medianMs;       // of the answers, the worst 5 % left out
    std::optional<double> increaseMs;     // over the idle median, never below 0
    std::optional<double> rpm;            // round trips per minute at that median: 60 000 / ms
    std::string grade;                    // by the increase: A+, A, B, C, D or F; empty: none
    std::optional<double> smoothedRttMs;  // the load connections' own, through the transfer
    std::optional<unsigned> retransmits;  // the segments they sent again
};

// Nothing when no probe was sent. idleMedianMs: the link at rest, where it was
// measured (the increase is then 0 beside nothing).
std::optional<LoadedLatency> SummarizeLoaded(const LoadSamples& samples,
                                             std::optional<double> idleMedianMs);

// The grade people know for latency under load, by how much it rose over idle.
const char* LatencyGrade(double increaseMs);

// A sentence of the figures for people (a result's tooltip): "Latency at rest 10.7 ms
// (jitter 0.4 ms, 0 % lost); under load 405 ms, 394 ms more, 148 RPM, grade F."; empty
// where neither was measured. In the language that language gives.
std::string LatencySentence(const std::optional<IdleLatency>& idle,
                            const std::optional<LoadedLatency>& loaded,
                            const TextLanguage& language = InEnglish);

// The round trips of the probes that were answered, in their order.
std::vector<double> AnsweredMs(const std::vector<ProbeResult>& probes);

// The median of the values after the worst (highest) 5 % are left out; 0 for none.
double TrimmedMedian(std::vector<double> values);

}  // namespace quindle
