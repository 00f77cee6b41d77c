// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/latency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quindle {

namespace {

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Milliseconds as people read them: a decimal below 100, whole ones above.
std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, ms < 100 ? "%.1f ms" : "%.0f ms", ms);
    return text;
}

}  // namespace

std::vector<double> AnsweredMs(const std::vector<ProbeResult>& probes) {
    std::vector<double> answers;
    for (const ProbeResult& probe : probes) {
        if (probe) {
            answers.push_back(*probe);
        }
    }
    return answers;
}

std::string LatencySentence(const std::optional<IdleLatency>& idle,
                            const std::optional<LoadedLatency>& loaded,
                            const TextLanguage& language) {
    std::string sentence;
    if (idle && idle->medianMs) {
        char lost[16];
        std::snprintf(lost, sizeof lost, "%.0f", idle->LostShare() * 100);
        sentence = language({QUINDLE_TEXT("Latency at rest %1 (jitter %2, %3 % lost)"),
                             {Ms(*idle->medianMs), Ms(idle->jitterMs.value_or(0)), lost}});
    } else if (idle) {
        sentence = language({QUINDLE_TEXT("No probe at rest was answered"), {}});
    }
    if (loaded && loaded->medianMs) {
        char rpm[16];
        std::snprintf(rpm, sizeof rpm, "%.0f", loaded->rpm.value_or(0));
        const std::vector<std::string> values = {
            Ms(*loaded->medianMs), Ms(loaded->increaseMs.value_or(0)), rpm, loaded->grade};
        sentence +=
            sentence.empty()
                ? language(
                      {QUINDLE_TEXT("Latency under load %1, %2 more, %3 RPM, grade %4"), values})
                : language({QUINDLE_TEXT("; under load %1, %2 more, %3 RPM, grade %4"), values});
    }
    return sentence.empty() ? sentence : sentence + ".";
}

std::optional<IdleLatency> SummarizeIdle(const std::vector<ProbeResult>& probes) {
    const std::vector<double> answers = AnsweredMs(probes);
    if (probes.empty()) {
        return std::nullopt;
    }
    IdleLatency idle;
    idle.sent = probes.size();
    idle.answered = answers.size();
    if (answers.empty()) {
        return idle;  // every probe lost
    }
    idle.minimumMs = *std::min_element(answers.begin(), answers.end());
    idle.medianMs = Median(answers);
    double differences = 0;
    for (size_t i = 1; i < answers.size(); ++i) {
        differences += std::fabs(answers[i] - answers[i - 1]);
    }
    idle.jitterMs = answers.size() > 1 ? differences / double(answers.size() - 1) : 0;
    return idle;
}

double TrimmedMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto worst = static_cast<size_t>(std::floor(double(values.size()) * 0.05));
    values.resize(values.size() - worst);
    return Median(std::move(values));
}

const char* LatencyGrade(double increaseMs) {
    if (increaseMs < 5) {
        return "A+";
    }
    if (increaseMs < 30) {
        return "A";
    }
    if (increaseMs < 60) {
        return "B";
    }
    if (increaseMs < 200) {
        return "C";
    }
    if (increaseMs < 400) {
        return "D";
    }
    return "F";
}

std::optional<LoadedLatency> SummarizeLoaded(const LoadSamples& samples,
                                             std::optional<double> idleMedianMs) {
    const std::vector<ProbeResult>& probes = samples.probes;
    const std::vector<double> answers = AnsweredMs(probes);
    if (probes.empty()) {
        return std::nullopt;
    }
    LoadedLatency loaded;
    loaded.sent = probes.size();
    loaded.answered = answers.size();
    if (!answers.empty()) {
        const double median = TrimmedMedian(answers);
        loaded.medianMs = median;
        loaded.increaseMs = std::max(0.0, median - idleMedianMs.value_or(median));
        loaded.rpm = median > 0 ? 60000 / median : 0;
        loaded.grade = LatencyGrade(*loaded.increaseMs);
    }
    if (!samples.smoothedRttMs.empty()) {
        loaded.smoothedRttMs = Median(samples.smoothedRttMs);
    }
    loaded.retransmits = samples.retransmits;
    return loaded;
}

}  // namespace quindle
