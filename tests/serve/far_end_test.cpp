// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the far end makes of a request: which endpoint, what size, which status; what
// the cap refuses; and a journal line no peer can forge.

#include "serve/far_end.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace quindle::test {
namespace {

using ::testing::HasSubstr;

constexpr FarEndLimits kLimits{.maxRequestBytes = 1000};

TEST(FarEnd, RoutesEachRequestToItsEndpointSizeAndStatus) {
    const struct {
        const char* method;
        const char* path;
        Endpoint endpoint;
        uint64_t size;
        int status;
    } cases[] = {
        {"GET", "/download/0", Endpoint::kDownload, 0, 200},
        {"GET", "/download/1000", Endpoint::kDownload, 1000, 200},
        {"GET", "/download/0007", Endpoint::kDownload, 7, 200},
        {"HEAD", "/download/5", Endpoint::kDownload, 5, 200},
        // Without a size: as long as the cap, for a test that ends by time.
        {"GET", "/download", Endpoint::kDownload, 1000, 200},
        {"GET", "/download/1001", Endpoint::kTooLarge, 0, 413},
        {"GET", "/download/99999999999999999999999", Endpoint::kTooLarge, 0, 413},
        {"GET", "/latency", Endpoint::kLatency, 0, 200},
        {"HEAD", "/latency", Endpoint::kLatency, 0, 200},
        {"PUT", "/upload", Endpoint::kUpload, 0, 200},
        {"POST", "/upload", Endpoint::kUpload, 0, 200},
        // What a client probes before a store: it answers as a PUT would.
        {"HEAD", "/upload", Endpoint::kUpload, 0, 200},
        // The far end keeps nothing, so there is nothing to delete or fetch back.
        {"DELETE", "/upload", Endpoint::kNotFound, 0, 404},
        {"GET", "/upload", Endpoint::kNotFound, 0, 404},
        {"PUT", "/upload/file", Endpoint::kNotFound, 0, 404},
        {"PUT", "/download/5", Endpoint::kNotFound, 0, 404},
        {"POST", "/latency", Endpoint::kNotFound, 0, 404},
        {"get", "/download/5", Endpoint::kNotFound, 0, 404},
        {"GET", "/", Endpoint::kNotFound, 0, 404},
        {"GET", "/DOWNLOAD/5", Endpoint::kNotFound, 0, 404},
        {"GET", "/download/", Endpoint::kNotFound, 0, 404},
        {"GET", "/download/12a", Endpoint::kNotFound, 0, 404},
        {"GET", "/download/-1", Endpoint::kNotFound, 0, 404},
        {"GET", "/download/+1", Endpoint::kNotFound, 0, 404},
        {"GET", "/download/ 1", Endpoint::kNotFound, 0, 404},
        {"GET", "/download/1/", Endpoint::kNotFound, 0, 404},
        {"GET", "/download/%31", Endpoint::kNotFound, 0, 404},
        {"GET", "/latency/", Endpoint::kNotFound, 0, 404},
        {"GET", "/downloads/5", Endpoint::kNotFound, 0, 404},
    };
    for (const auto& c : cases) {
        const Route route = RouteOf(c.method, c.path, kLimits);
        EXPECT_EQ(route.endpoint, c.endpoint) << c.method << " " << c.path;
        EXPECT_EQ(route.size, c.size) << c.method << " " << c.path;
        EXPECT_EQ(StatusOf(route.endpoint), c.status) << c.method << " " << c.path;
    }
    // The server's figures only where they were asked for.
    FarEndLimits withMetrics = kLimits;
    withMetrics.metrics = true;
    EXPECT_EQ(RouteOf("GET", "/metrics", kLimits).endpoint, Endpoint::kNotFound);
    EXPECT_EQ(RouteOf("GET", "/metrics", withMetrics).endpoint, Endpoint::kMetrics);
    EXPECT_EQ(RouteOf("POST", "/metrics", withMetrics).endpoint, Endpoint::kNotFound);
    EXPECT_EQ(StatusOf(Endpoint::kMetrics), 200);
}

TEST(FarEnd, AnUploadDeclaredBeyondTheCapIsRefusedBeforeItsBody) {
    const struct {
        std::optional<std::string_view> contentLength;
        bool fits;
    } cases[] = {
        {std::nullopt, true},  // chunked: the count holds it to the cap as it comes
        {"0", true},          {"1000", true},
        {"1001", false},      {"18446744073709551616", false},  // 2^64
        {"abc", true},  // malformed: the HTTP library refuses it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeclaredUploadFits(c.contentLength, kLimits), c.fits)
            << c.contentLength.value_or("(none)");
    }
}

TEST(FarEnd, AnswersCarryTheCountOneByteOrTheReason) {
    EXPECT_EQ(AnswerText(Endpoint::kUpload, 123456789012, kLimits), "123456789012\n");
    EXPECT_EQ(AnswerText(Endpoint::kUpload, 0, kLimits), "0\n");
    EXPECT_EQ(AnswerText(Endpoint::kLatency, 0, kLimits).size(), 1u);
    EXPECT_THAT(AnswerText(Endpoint::kTooLarge, 0, kLimits), HasSubstr(" 1000 bytes"));
    EXPECT_EQ(AnswerText(Endpoint::kNotFound, 0, kLimits), "not found\n");
    EXPECT_EQ(StatusOf(Endpoint::kBusy), 503);
    EXPECT_THAT(AnswerText(Endpoint::kBusy, 0, kLimits), HasSubstr("busy"));
}

TEST(FarEnd, AJournalLineHoldsEveryFieldInOrder) {
    EXPECT_EQ(JournalLine({"GET", "/download/1000", 200, 1000, 0.0123, "127.0.0.1:40000",
                           Ending::kComplete}),
              "GET /download/1000 200 1000 0.012 127.0.0.1:40000 complete\n");
    EXPECT_EQ(JournalLine({"PUT", "/upload", 0, 1048576, 61.5, "[::1]:5", Ending::kCut}),
              "PUT /upload - 1048576 61.500 [::1]:5 cut\n");
    const struct {
        Ending ending;
        const char* word;
    } endings[] = {{Ending::kClientGone, " client-gone\n"},
                   {Ending::kTimedOut, " timed-out\n"},
                   {Ending::kTooSlow, " too-slow\n"},
                   {Ending::kRefused, " refused\n"},
                   {Ending::kShutDown, " shut-down\n"}};
    for (const auto& e : endings) {
        EXPECT_THAT(JournalLine({"GET", "/download", 200, 1, 1, "p", e.ending}),
                    ::testing::EndsWith(e.word));
    }
}

TEST(FarEnd, NoPeerCanForgeOrFloodAJournalLine) {
    const std::string forged = "/x\nGET /download/1 200 1 0.000 10.0.0.1:1 complete";
    const std::string line =
        JournalLine({"G\rET", forged, 404, 10, 0, "127.0.0.1:1", Ending::kComplete});
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    EXPECT_THAT(line, ::testing::StartsWith("G\\x0dET /x\\x0aGET\\x20/download/1\\x20200"));
    // A space would shift the fields for a reader that splits at spaces; a backslash
    // would make an escape of the peer's own look like ours.
    EXPECT_THAT(JournalLine({"GET", "/a b\\x", 404, 0, 0, "p", Ending::kComplete}),
                HasSubstr(" /a\\x20b\\x5cx 404 "));
    EXPECT_THAT(JournalLine({"GET", "/caf\xc3\xa9", 404, 0, 0, "p", Ending::kComplete}),
                HasSubstr(" /caf\\xc3\\xa9 "));
    EXPECT_THAT(JournalLine({"", "", 400, 0, 0, "", Ending::kComplete}),
                ::testing::StartsWith("- - 400 "));

    const std::string longPath = "/" + std::string(100000, 'a');
    EXPECT_LT(JournalLine({"GET", longPath, 404, 0, 0, "p", Ending::kComplete}).size(), 400u);
}

}  // namespace
}  // namespace quindle::test
