// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless/prometheus_text.h"

#include <optional>
#include <vector>

#include "base/ascii_text.h"
#include "base/prometheus_number.h"
#include "core/url_text.h"

namespace quindle {

namespace {

using Figure = std::optional<double>;

// A label value in the text format: backslash, quote and line feed escaped.
std::string LabelValue(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string Family(const std::string& name, const std::string& help, const std::string& samples) {
    return "# HELP " + name + " " + help + "\n# TYPE " + name + " gauge\n" + samples;
}

// The grades by number, higher better, so that a rule can ask for "C or worse".
constexpr std::pair<const char*, int> kGrades[] = {{"A+", 5}, {"A", 4}, {"B", 3},
                                                   {"C", 2},  {"D", 1}, {"F", 0}};
// How a test ended, by EndedBy's value.
constexpr const char* kEndings[] = {"its size", "the end of the file", "the time limit", "stopped",
                                    "a failure"};

std::string GradeHelp() {
    std::string help = "The grade of the latency increase under load:";
    for (const auto& [grade, number] : kGrades) {
        help += std::string(number == 5 ? " " : ", ") + std::to_string(number) + " " + grade;
    }
    return help + ".";
}

std::string EndedByHelp() {
    std::string help = "How the test ended:";
    for (size_t i = 0; i < std::size(kEndings); ++i) {
        help += std::string(i == 0 ? " " : ", ") + std::to_string(i) + " " + kEndings[i];
    }
    return help + ".";
}

bool Succeeded(const DirectionOutcome& outcome) {
    return outcome.message.English().empty() && outcome.report.endedBy != EndedBy::Failure;
}

Figure GradeNumber(const DirectionOutcome& outcome) {
    if (!outcome.loaded) {
        return std::nullopt;
    }
    for (const auto& [grade, number] : kGrades) {
        if (outcome.loaded->grade == grade) {
            return number;
        }
    }
    return std::nullopt;
}

Figure Seconds(const std::optional<double>& ms) {
    return ms ? Figure(*ms / 1000) : std::nullopt;
}

// One metric of a direction: named quindle_<direction>_<suffix>; only: the one
// direction that has it, or none for both.
struct DirectionMetric {
    const char* suffix;
    std::string help;
    Figure (*figure)(const DirectionOutcome&);
    const char* only = nullptr;
};

const std::vector<DirectionMetric>& DirectionMetrics() {
    using O = const DirectionOutcome&;
    static const std::vector<DirectionMetric> metrics = {
        {"success",
         "1 when the test ran without failing (to its size, the end of the file or the time "
         "limit), 0 when it failed.",
         [](O o) { return Figure(Succeeded(o) ? 1 : 0); }},
        {"ended_by", EndedByHelp(), [](O o) { return Figure(static_cast<int>(o.report.endedBy)); }},
        {"bytes_per_second",
         "The rate in bytes a second (the record's kbps times 125); absent "
         "when the test failed.",
         [](O o) { return Succeeded(o) ? Figure(o.rates.kbps * 125.0) : std::nullopt; }},
        {"steady_bytes_per_second",
         "The rate after the first second (TCP's slow start left out); absent when the test "
         "failed.",
         [](O o) {
             const auto kbps = SteadyKbpsOf(o.report);
             return kbps && Succeeded(o) ? Figure(*kbps * 125.0) : std::nullopt;
         }},
        {"transferred_bytes", "The bytes moved.",
         [](O o) { return Figure(static_cast<double>(o.report.bytes)); }},
        {"duration_seconds", "The time the rate was taken over.",
         [](O o) { return Figure(static_cast<double>(o.report.microseconds) / 1e6); }},
        {"complete", "1 when every byte was moved, else 0.",
         [](O o) { return Figure(o.report.complete ? 1 : 0); }},
        {"connect_seconds", "The time to the TCP connection.",
         [](O o) { return Figure(o.report.connection.connectSeconds); }},
        {"first_byte_seconds", "The time to the first byte of the body.",
         [](O o) { return Figure(o.report.connection.replySeconds); }, "download"},
        {"login_reply_seconds", "The time to the reply to the login.",
         [](O o) { return Figure(o.report.connection.replySeconds); }, "upload"},
        {"connections", "The connections the test opened at once.",
         [](O o) { return Figure(static_cast<double>(SharesOf(o).size())); }},
        {"idle_latency_seconds", "The median round trip to the server at rest, before the tests.",
         [](O o) { return o.idle ? Seconds(o.idle->medianMs) : std::nullopt; }},
        {"idle_latency_minimum_seconds", "The shortest round trip to the server at rest.",
         [](O o) { return o.idle ? Seconds(o.idle->minimumMs) : std::nullopt; }},
        {"idle_jitter_seconds", "The mean difference of neighbouring round trips at rest.",
         [](O o) { return o.idle ? Seconds(o.idle->jitterMs) : std::nullopt; }},
        {"idle_probe_loss_ratio", "The share of probes at rest that were not answered.",
         [](O o) { return o.idle ? Figure(o.idle->LostShare()) : std::nullopt; }},
        {"loaded_latency_seconds", "The median round trip during the test, the worst 5 % left out.",
         [](O o) { return o.loaded ? Seconds(o.loaded->medianMs) : std::nullopt; }},
        {"latency_increase_seconds", "How much the round trip rose under the test's load.",
         [](O o) { return o.loaded ? Seconds(o.loaded->increaseMs) : std::nullopt; }},
        {"responsiveness_rpm",
         "Round trips per minute under load (60 / the loaded latency in seconds).",
         [](O o) { return o.loaded ? Figure(o.loaded->rpm) : std::nullopt; }},
        {"latency_grade", GradeHelp(), &GradeNumber},
        {"smoothed_rtt_seconds",
         "The load connections' own smoothed round trip, as the kernel keeps it.",
         [](O o) { return o.loaded ? Seconds(o.loaded->smoothedRttMs) : std::nullopt; }},
        {"retransmitted_segments", "The segments the load connections sent again.",
         [](O o) {
             return o.loaded && o.loaded->retransmits ? Figure(*o.loaded->retransmits)
                                                      : std::nullopt;
         }},
    };
    return metrics;
}

// What a direction ran against, as its labels name it.
struct Target {
    std::string address;   // host and port as the address has them
    std::string protocol;  // the address's scheme
};

Target TargetOfUrl(const std::string& url) {
    const std::string shown = WithoutUserPart(url);
    const size_t scheme = shown.find("://");
    const size_t begin = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = shown.find_first_of("/?#", begin);
    std::string protocol = scheme == std::string::npos ? "http" : shown.substr(0, scheme);
    for (char& c : protocol) {
        c = LowerAscii(c);
    }
    return {shown.substr(begin, end == std::string::npos ? std::string::npos : end - begin),
            protocol};
}

Target UploadTarget(const RunRecord& record) {
    if (!record.uploadUrl.empty()) {
        return TargetOfUrl(record.uploadUrl);
    }
    return {HostInUrl(record.ftpHost) + ":" + std::to_string(record.ftpPort), "ftp"};
}

std::string ConnectionBytes(const std::string& name, const std::string& labels,
                            const DirectionOutcome& outcome) {
    std::string samples;
    const std::vector<ConnectionShare> shares = SharesOf(outcome);
    for (size_t i = 0; i < shares.size(); ++i) {
        samples += name + "{" + labels + ",connection=\"" + std::to_string(i + 1) +
                   "\",connection_protocol=\"" + LabelValue(shares[i].protocol) + "\"} " +
                   std::to_string(shares[i].bytes) + "\n";
    }
    return samples.empty()
               ? ""
               : Family(name, "The bytes each connection moved, by the protocol it spoke.",
                        samples);
}

std::string DirectionText(const std::string& direction, const DirectionOutcome& outcome,
                          const std::string& probe, const Target& target) {
    if (!outcome.performed) {
        return "";
    }
    const std::string prefix = "quindle_" + direction + "_";
    const std::string labels = "probe=\"" + LabelValue(probe) + "\",target=\"" +
                               LabelValue(target.address) + "\",protocol=\"" +
                               LabelValue(target.protocol) + "\"";
    std::string text;
    for (const DirectionMetric& metric : DirectionMetrics()) {
        const Figure value = metric.figure(outcome);
        if (value && (metric.only == nullptr || direction == metric.only)) {
            const std::string name = prefix + metric.suffix;
            text += Family(name, metric.help,
                           name + "{" + labels + "} " + PrometheusNumber(*value) + "\n");
        }
    }
    return text + ConnectionBytes(prefix + "connection_bytes", labels, outcome);
}

}  // namespace

std::string PrometheusText(const RunRecord& record, const std::string& probe) {
    const std::string name = "quindle_last_run_timestamp_seconds";
    return DirectionText("download", record.outcome.download, probe,
                         TargetOfUrl(record.downloadUrl)) +
           DirectionText("upload", record.outcome.upload, probe, UploadTarget(record)) +
           Family(name, "When the probe's last run started, in seconds since the epoch.",
                  name + "{probe=\"" + LabelValue(probe) + "\"} " +
                      PrometheusNumber(static_cast<double>(record.startedAt)) + "\n");
}

}  // namespace quindle
