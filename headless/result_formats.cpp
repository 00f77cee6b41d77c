// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless/result_formats.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/results_log.h"
#include "core/run_csv.h"
#include "core/url_text.h"

namespace quindle {

namespace {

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

// The shortest text that reads back as the same double (5.003935, not
// 5.0039350000000002); the text format's own words for what is no number.
std::string Number(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "+Inf" : "-Inf";
    }
    // Fixed notation keeps whole numbers whole (8000000, not 8e+06); every double
    // fits in the buffer that way.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

// One gauge: its help, its type and its one sample.
std::string Gauge(const std::string& name, const std::string& help, const std::string& labels,
                  double value) {
    return "# HELP " + name + " " + help + "\n# TYPE " + name + " gauge\n" + name + labels + " " +
           Number(value) + "\n";
}

// The latency figures that were measured, in seconds where they are times.
std::string LatencyGauges(const std::string& prefix, const std::string& labels,
                          const DirectionOutcome& outcome) {
    std::string text;
    // A figure no probe measured is left out (all of them lost); the loss ratio stays.
    const auto seconds = [&](const std::string& name, const char* help,
                             const std::optional<double>& ms) {
        return ms ? Gauge(prefix + name, help, labels, *ms / 1000) : std::string();
    };
    if (const auto& idle = outcome.idle) {
        text +=
            seconds("idle_latency_seconds",
                    "The median round trip to the server at rest, before the tests.",
                    idle->medianMs) +
            seconds("idle_latency_minimum_seconds",
                    "The shortest round trip to the server at rest.", idle->minimumMs) +
            seconds("idle_jitter_seconds",
                    "The mean difference of neighbouring round trips at rest.", idle->jitterMs) +
            Gauge(prefix + "idle_probe_loss_ratio",
                  "The share of probes at rest that were not answered.", labels, idle->LostShare());
    }
    if (const auto& loaded = outcome.loaded; loaded && loaded->medianMs) {
        text += seconds("loaded_latency_seconds",
                        "The median round trip during the test, the worst 5 % left out.",
                        loaded->medianMs) +
                seconds("latency_increase_seconds",
                        "How much the round trip rose under the test's load.", loaded->increaseMs) +
                Gauge(prefix + "responsiveness_rpm",
                      "Round trips per minute under load (60 / the loaded latency in seconds).",
                      labels, loaded->rpm.value_or(0));
        // The grade is a label: one sample of 1 that names it.
        const std::string gradeLabels =
            labels.substr(0, labels.size() - 1) + ",grade=\"" + loaded->grade + "\"}";
        text += Gauge(prefix + "latency_grade", "The grade of the latency increase under load.",
                      gradeLabels, 1);
        if (loaded->smoothedRttMs) {
            text += Gauge(prefix + "smoothed_rtt_seconds",
                          "The load connections' own smoothed round trip, as the kernel keeps it.",
                          labels, *loaded->smoothedRttMs / 1000);
        }
        if (loaded->retransmits) {
            text += Gauge(prefix + "retransmitted_segments",
                          "The segments the load connections sent again.", labels,
                          *loaded->retransmits);
        }
    }
    return text;
}

std::string DirectionGauges(const char* direction, const DirectionOutcome& outcome,
                            const std::string& host, const char* replyName, const char* replyHelp) {
    if (!outcome.performed) {
        return "";
    }
    const std::string prefix = std::string("quindle_") + direction + "_";
    const std::string labels = "{host=\"" + LabelValue(host) + "\"}";
    const ConnectionFigures& connection = outcome.report.connection;
    std::string text = Gauge(prefix + "bits_per_second", std::string("The ") + direction + " rate.",
                             labels, static_cast<double>(outcome.rates.kbps) * 1000.0) +
                       Gauge(prefix + "bytes", "The bytes moved.", labels,
                             static_cast<double>(outcome.report.bytes)) +
                       Gauge(prefix + "seconds", "The time the rate was taken over.", labels,
                             static_cast<double>(outcome.report.microseconds) / 1e6) +
                       Gauge(prefix + "complete", "1 when every byte was moved, else 0.", labels,
                             outcome.report.complete ? 1 : 0);
    if (connection.connectSeconds) {
        text += Gauge(prefix + "connect_seconds", "The time to the TCP connection.", labels,
                      *connection.connectSeconds);
    }
    if (connection.replySeconds) {
        text += Gauge(prefix + replyName, replyHelp, labels, *connection.replySeconds);
    }
    const std::vector<ConnectionShare> shares = SharesOf(outcome);
    text += Gauge(prefix + "connections", "The connections the test opened at once.", labels,
                  static_cast<double>(shares.size()));
    if (const std::optional<uint32_t> steady = SteadyKbpsOf(outcome.report)) {
        text += Gauge(prefix + "steady_bits_per_second",
                      "The rate after the first second (TCP's slow start left out).", labels,
                      *steady * 1000.0);
    }
    text += LatencyGauges(prefix, labels, outcome);
    std::string byConnection;
    for (size_t i = 0; i < shares.size(); ++i) {
        byConnection += prefix + "connection_bytes{host=\"" + LabelValue(host) +
                        "\",connection=\"" + std::to_string(i + 1) + "\",protocol=\"" +
                        LabelValue(shares[i].protocol) + "\"} " + std::to_string(shares[i].bytes) +
                        "\n";
    }
    if (!byConnection.empty()) {
        text +=
            "# HELP " + prefix +
            "connection_bytes The bytes each connection moved, by the protocol it spoke.\n# TYPE " +
            prefix + "connection_bytes gauge\n" + byConnection;
    }
    return text;
}

}  // namespace

std::string ResultLines(const RunRecord& record) {
    return FormatRateLines(LogTextsOf(record.outcome), "\n");
}

std::string CsvHeader() {
    return RunCsvHeader();
}

std::string CsvLine(const RunRecord& record) {
    return RunCsvRecord(JsonLine(record)).value_or("\r\n");  // the line is always an object
}

std::string PrometheusText(const RunRecord& record) {
    return DirectionGauges("download", record.outcome.download, HostOf(record.downloadUrl),
                           "first_byte_seconds", "The time to the first byte of the body.") +
           DirectionGauges("upload", record.outcome.upload, record.ftpHost, "login_reply_seconds",
                           "The time to the reply to the login.") +
           Gauge("quindle_last_run_timestamp_seconds", "When the last run started.", "",
                 static_cast<double>(record.startedAt));
}

}  // namespace quindle
