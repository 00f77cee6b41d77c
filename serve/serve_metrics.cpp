// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/serve_metrics.h"

#include <sys/resource.h>

#include "base/prometheus_number.h"

namespace quindle {

namespace {

// Each family once: its name, type and help.
struct FamilyFacts {
    const char* name;
    const char* type;
    const char* help;
};

constexpr FamilyFacts kRequests = {"quindle_serve_requests_total", "counter",
                                   "Requests that have ended, by route, status and how they "
                                   "ended (status \"none\": no answer was sent)."};
constexpr FamilyFacts kDurations = {"quindle_serve_request_duration_seconds", "histogram",
                                    "How long requests took, from their first line to their end."};
constexpr FamilyFacts kSent = {"quindle_serve_sent_bytes_total", "counter",
                               "Body bytes sent (downloads and answers), counted as they go."};
constexpr FamilyFacts kReceived = {"quindle_serve_received_bytes_total", "counter",
                                   "Body bytes received (uploads), counted as they come."};
constexpr FamilyFacts kOpen = {"quindle_serve_connections_open", "gauge",
                               "Connections open now, served or answered busy."};
constexpr FamilyFacts kLimit = {"quindle_serve_connections_limit", "gauge",
                                "Connections served at once at most."};
constexpr FamilyFacts kRefused = {
    "quindle_serve_connections_refused_total", "counter",
    "Connections closed as they came: every place, the busy answers' too, was taken."};
constexpr FamilyFacts kCpu = {"process_cpu_seconds_total", "counter",
                              "User and system CPU time the server has spent, in seconds."};

std::string Header(const FamilyFacts& family) {
    return std::string("# HELP ") + family.name + " " + family.help + "\n# TYPE " + family.name +
           " " + family.type + "\n";
}

std::string One(const FamilyFacts& family, double value) {
    return Header(family) + family.name + " " + PrometheusNumber(value) + "\n";
}

double CpuSeconds() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

const char* RouteName(Endpoint route) {
    switch (route) {
        case Endpoint::kDownload:
        case Endpoint::kTooLarge:  // a download larger than the cap
            return "download";
        case Endpoint::kUpload:
            return "upload";
        case Endpoint::kLatency:
            return "latency";
        case Endpoint::kMetrics:
            return "metrics";
        case Endpoint::kNotFound:
        case Endpoint::kBusy:
            break;
    }
    return "other";
}

void ServeMetrics::RequestEnded(const EndedRequest& request) {
    const std::string route = RouteName(request.route);
    const std::lock_guard lock(mutex_);
    ++requests_[{route, request.status, request.ending}];
    Durations& durations = durations_[route];
    size_t bucket = 0;
    while (bucket < kDurationBuckets.size() && request.seconds > kDurationBuckets[bucket]) {
        ++bucket;
    }
    if (bucket < kDurationBuckets.size()) {
        ++durations.buckets[bucket];
    }
    ++durations.count;
    durations.sum += request.seconds;
}

std::string ServeMetrics::RequestsText() const {
    std::string text = Header(kRequests);
    for (const auto& [key, count] : requests_) {
        const auto& [route, status, ending] = key;
        text += std::string(kRequests.name) + "{route=\"" + route + "\",status=\"" +
                (status > 0 ? std::to_string(status) : "none") + "\",ending=\"" +
                EndingName(ending) + "\"} " + std::to_string(count) + "\n";
    }
    return text;
}

std::string ServeMetrics::DurationsText() const {
    const std::string name = kDurations.name;
    std::string text = Header(kDurations);
    for (const auto& [route, durations] : durations_) {
        const std::string label = "{route=\"" + route + "\"";
        uint64_t cumulative = 0;
        for (size_t i = 0; i < kDurationBuckets.size(); ++i) {
            cumulative += durations.buckets[i];
            text += name + "_bucket" + label + ",le=\"" + PrometheusNumber(kDurationBuckets[i]) +
                    "\"} " + std::to_string(cumulative) + "\n";
        }
        text += name + "_bucket" + label + ",le=\"+Inf\"} " + std::to_string(durations.count) +
                "\n" + name + "_sum" + label + "} " + PrometheusNumber(durations.sum) + "\n" +
                name + "_count" + label + "} " + std::to_string(durations.count) + "\n";
    }
    return text;
}

std::string ServeMetrics::Text() const {
    std::string text;
    {
        const std::lock_guard lock(mutex_);
        text = RequestsText() + DurationsText();
    }
    return text + One(kSent, static_cast<double>(sent_.load())) +
           One(kReceived, static_cast<double>(received_.load())) +
           One(kOpen, static_cast<double>(open_.load())) + One(kLimit, connectionLimit_) +
           One(kRefused, static_cast<double>(refused_.load())) + One(kCpu, CpuSeconds());
}

}  // namespace quindle
