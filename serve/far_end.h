// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a request to quindle --serve means, apart from the HTTP library: the routes,
// the caps, the answers' texts and the journal line. The far end keeps nothing: it
// makes download bodies and throws upload bodies away.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quindle {

// What the server allows; the defaults are those of quindle --serve.
struct FarEndLimits {
    // A download's size and an upload's body: 10 GB is ten seconds at 8 Gbit/s, and a
    // time-limited test over the fastest links still ends by time first.
    uint64_t maxRequestBytes = 10'000'000'000;
    unsigned maxConnections = 128;
    // Above the 32 connections of a client's test and its probes, well below the cap:
    // one peer cannot take every place.
    unsigned maxPerAddress = 40;
    // A request's headers must be in this long after the connection (or the request
    // before it) began, however slowly they trickle.
    unsigned headSeconds = 5;
    unsigned idleSeconds = 30;  // a connection with nothing moving is closed
    // A body or a download slower than this, over each span of minRateGraceSeconds, is
    // cut: 64 kbit/s, below which no speed test is worth its place.
    uint64_t minBytesPerSecond = 8000;
    unsigned minRateGraceSeconds = 10;
    // A peer trickling bytes is not idle; this ends its request all the same.
    unsigned maxRequestSeconds = 600;
    // GET /metrics answers the server's own figures (--metrics); off, it is not found.
    bool metrics = false;
};

enum class Endpoint {
    kDownload,  // size bytes of incompressible data
    kUpload,    // the body read and thrown away, its count answered
    kLatency,   // one byte, at once
    kMetrics,   // the server's figures in the Prometheus text format
    kNotFound,
    kTooLarge,  // a download larger than the cap
    kBusy,      // over the cap of connections: try again soon
};

struct Route {
    Endpoint endpoint = Endpoint::kNotFound;
    uint64_t size = 0;  // a download's body
};

// GET (or HEAD) /download/N, /download (as long as the cap allows, for tests that end
// by time), /latency, /metrics where asked for; PUT or POST (or HEAD) /upload. The path
// comes without its query.
Route RouteOf(std::string_view method, std::string_view path, const FarEndLimits& limits);

// The status an endpoint is answered with.
int StatusOf(Endpoint endpoint);

// False when an upload's declared Content-Length is beyond the cap, so that it is
// refused before its body is sent. A missing or malformed header is the HTTP
// library's to judge; the count of what arrives still holds such a body to the cap.
bool DeclaredUploadFits(std::optional<std::string_view> contentLength, const FarEndLimits& limits);

// The body of an answer that is not a download: the upload's byte count, the one byte
// of /latency, the reason of a refusal. Each ends in a line feed but /latency's.
std::string AnswerText(Endpoint endpoint, uint64_t uploaded, const FarEndLimits& limits);

// How a request ended, for the journal.
enum class Ending { kComplete, kClientGone, kTimedOut, kTooSlow, kCut, kRefused, kShutDown };

struct JournalEntry {
    std::string_view method;
    std::string_view path;
    int status = 0;      // 0: none was sent
    uint64_t bytes = 0;  // body bytes sent or received
    double seconds = 0;
    std::string_view peer;
    Ending ending = Ending::kComplete;
};

// The seconds a busy server asks a client to wait before it tries again.
inline constexpr unsigned kBusyRetrySeconds = 5;

// How it ended, as the journal and the figures name it: "complete", "client-gone" ...
const char* EndingName(Ending ending);

// One line, ending in a line feed: method, path, status, bytes, seconds, peer and how
// it ended. What the peer sent is shown with its unprintable bytes escaped and cut to
// a bounded length, so that no request can forge or flood a line of the journal.
std::string JournalLine(const JournalEntry& entry);

}  // namespace quindle
