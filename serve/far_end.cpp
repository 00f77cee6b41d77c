// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/far_end.h"

#include <charconv>
#include <cstdio>

namespace quindle {

namespace {

constexpr std::string_view kDownloadPrefix = "/download/";
constexpr size_t kShownTextMax = 200;

// Digits only (no sign, no space), and at least one.
std::optional<uint64_t> DecimalOf(std::string_view text, bool& overflow) {
    overflow = false;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        overflow = true;
        return std::nullopt;
    }
    return value;
}

Route DownloadRoute(std::string_view path, const FarEndLimits& limits) {
    if (path == "/download") {
        return {Endpoint::kDownload, limits.maxRequestBytes};
    }
    if (!path.starts_with(kDownloadPrefix)) {
        return {};
    }
    bool overflow = false;
    const auto size = DecimalOf(path.substr(kDownloadPrefix.size()), overflow);
    if (overflow || (size && *size > limits.maxRequestBytes)) {
        return {Endpoint::kTooLarge, 0};
    }
    return size ? Route{Endpoint::kDownload, *size} : Route{};
}

std::string Shown(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, kShownTextMax)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f && c != '\\') {
            shown += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    if (text.size() > kShownTextMax) {
        shown += "...";
    }
    return shown.empty() ? "-" : shown;
}

}  // namespace

Route RouteOf(std::string_view method, std::string_view path, const FarEndLimits& limits) {
    if ((method == "PUT" || method == "POST" || method == "HEAD") && path == "/upload") {
        return {Endpoint::kUpload, 0};
    }
    if (method == "GET" || method == "HEAD") {
        if (path == "/latency") {
            return {Endpoint::kLatency, 0};
        }
        if (path == "/metrics" && limits.metrics) {
            return {Endpoint::kMetrics, 0};
        }
        return DownloadRoute(path, limits);
    }
    return {};
}

int StatusOf(Endpoint endpoint) {
    switch (endpoint) {
        case Endpoint::kDownload:
        case Endpoint::kUpload:
        case Endpoint::kLatency:
        case Endpoint::kMetrics:
            return 200;
        case Endpoint::kTooLarge:
            return 413;
        case Endpoint::kBusy:
            return 503;
        case Endpoint::kNotFound:
            break;
    }
    return 404;
}

bool DeclaredUploadFits(std::optional<std::string_view> contentLength, const FarEndLimits& limits) {
    if (!contentLength) {
        return true;
    }
    bool overflow = false;
    const auto size = DecimalOf(*contentLength, overflow);
    return !overflow && (!size || *size <= limits.maxRequestBytes);
}

std::string AnswerText(Endpoint endpoint, uint64_t uploaded, const FarEndLimits& limits) {
    switch (endpoint) {
        case Endpoint::kUpload:
            return std::to_string(uploaded) + "\n";
        case Endpoint::kLatency:
            return ".";
        case Endpoint::kTooLarge:
            return "larger than this server's cap of " + std::to_string(limits.maxRequestBytes) +
                   " bytes per request\n";
        case Endpoint::kBusy:
            return "busy: this server has as many connections as it takes\n";
        case Endpoint::kDownload:
        case Endpoint::kMetrics:
        case Endpoint::kNotFound:
            break;
    }
    return "not found\n";
}

const char* EndingName(Ending ending) {
    switch (ending) {
        case Ending::kComplete:
            return "complete";
        case Ending::kClientGone:
            return "client-gone";
        case Ending::kTimedOut:
            return "timed-out";
        case Ending::kTooSlow:
            return "too-slow";
        case Ending::kCut:
            return "cut";
        case Ending::kRefused:
            return "refused";
        case Ending::kShutDown:
            return "shut-down";
    }
    return "?";
}

std::string JournalLine(const JournalEntry& entry) {
    char figures[64];
    std::snprintf(figures, sizeof figures, " %llu %.3f ",
                  static_cast<unsigned long long>(entry.bytes), entry.seconds);
    const std::string status = entry.status > 0 ? std::to_string(entry.status) : "-";
    return Shown(entry.method) + " " + Shown(entry.path) + " " + status + figures +
           Shown(entry.peer) + " " + EndingName(entry.ending) + "\n";
}

}  // namespace quindle
