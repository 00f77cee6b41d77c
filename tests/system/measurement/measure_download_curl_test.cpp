// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// MeasureDownload end to end: libcurl, the steady clock, nginx on loopback and the
// fault fixtures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/posix/steady_tick_counter.h"
#include "core/measure.h"
#include "tests/support/fakes.h"
#include "tests/support/fault_server.h"
#include "tests/support/test_servers.h"
#include "tests/support/wait_budget.h"

namespace quindle {
namespace {

using namespace std::chrono_literals;
using test::Fault;
using test::FaultServer;
using test::MsSince;
using test::RecordingNotifier;
using test::RecordingView;
using Clock = std::chrono::steady_clock;

const std::string kIncomplete =
    "box:warning:Unable to download entire file. Results may be inaccurate.";
const std::string kNotFound = "box:plain:Unable to locate download file.";

class MeasureDownloadCurlTest : public ::testing::Test {
  protected:
    TransferResult Measure(const std::string& url, uint64_t expected) {
        const auto started = Clock::now();
        const TransferResult result =
            MeasureDownload({client, clock, notifier}, view, {url, expected, limits}, stop);
        took = MsSince(started);
        return result;
    }
    // The byte count the loop ended with, from the last progress shown.
    uint64_t LastPercent() const { return view.progress.empty() ? 0 : view.progress.back(); }

    TestLimits limits{1000000, 3};
    StopRequest stop;
    CurlInternetClient client;
    SteadyTickCounter clock;
    RecordingView view;
    RecordingNotifier notifier;
    std::chrono::milliseconds took{};
};

TEST_F(MeasureDownloadCurlTest, EndsAtTheExpectedSizeOrTheEndOfTheData) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    struct Case {
        const char* path;
        uint32_t expected;
        uint64_t lowestPercent;
        uint64_t highestPercent;
        bool warned;
        std::string cause = {};  // under the warning
    };
    const Case cases[] = {
        // Larger than expected: the block that passes the count counts whole (<= 4096 of 1000).
        {"/files/1m.bin", 1000, 100, 409, false},
        {"/files/1m.bin", 1000000, 100, 100, false},
        {"/redirect", 1000000, 100, 100, false},
        {"/files/600k.bin", 1000000, 60, 60, true},  // smaller than expected
        // The 404 page is read and timed, and said for what it is.
        {"/missing", 1000000, 0, 0, true, "The server answered 404 Not Found instead of the file."},
        {"/empty", 1000000, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        notifier.events.clear();
        view = {};
        const TransferResult result = Measure(servers.Http(c.path), c.expected);
        EXPECT_EQ(result.kbps == 0, std::string_view(c.path) == "/empty");
        EXPECT_GE(LastPercent(), c.lowestPercent);
        EXPECT_LE(LastPercent(), c.highestPercent);
        const std::vector<std::string> warning{
            "beep:exclamation", kIncomplete + (c.cause.empty() ? "" : "\ndetail:" + c.cause)};
        EXPECT_EQ(notifier.events, c.warned ? warning : std::vector<std::string>{});
    }
}

TEST_F(MeasureDownloadCurlTest, RateAgreesWithARateLimitedServer) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    // nginx lets about a second's worth through at once before it holds to its limit,
    // so the rate to agree with is the one nginx logs for the request, not its setting.
    const char* paths[] = {"/limit/256k/10m.bin", "/limit/1m/10m.bin"};
    limits.maxTestTime = 2;
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const std::string uri = std::string(path) + "?run=" + std::to_string(getpid());
        const TransferResult result = Measure(servers.Http(uri), 10000000);
        EXPECT_TRUE(notifier.events.empty());  // the time limit is no fault
        EXPECT_LT(took, 3000ms);
        const auto served = servers.ServedFor(uri);
        ASSERT_TRUE(served);
        // Never more than the server sent; a little less where the last bytes it sent
        // still sat in our socket when the time ran out (more of them on a loaded machine).
        const double kbps = served->BytesPerSecond() * 0.008;
        EXPECT_LE(result.kbps, kbps * 1.03);
        EXPECT_GE(result.kbps, kbps * 0.92);
        EXPECT_NEAR(result.KBps * 8.0, result.kbps, 8.0);
    }
}

// One block is read, also when the body comes a while after the headers.
TEST_F(MeasureDownloadCurlTest, NoTimeAllowedReadsOneBlock) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    FaultServer late(Fault::BodyAfterAPause);
    limits.maxTestTime = 0;
    for (const std::string& url : {servers.Http("/limit/256k/10m.bin"), late.HttpUrl()}) {
        SCOPED_TRACE(url);
        view = {};
        const TransferResult result = Measure(url, 10000000);
        EXPECT_GT(result.kbps, 0u);
        EXPECT_TRUE(notifier.events.empty());
        EXPECT_LT(took, 1000ms + std::chrono::milliseconds(FaultServer::kPauseMs));
    }
}

// The server answers a second after the request, its whole body in the same packets
// as the headers: those bytes took that second to come, not no time at all.
TEST_F(MeasureDownloadCurlTest, BytesThatCameWithTheHeadersCarryTheirTime) {
    FaultServer server(Fault::AnswerAfterAPause);
    const TransferResult result = Measure(server.HttpUrl(), FaultServer::kPartBytes);
    const double pause = FaultServer::kPauseMs / 1000.0;
    EXPECT_LE(result.KBps, FaultServer::kPartBytes / 1000 / pause);
    EXPECT_GE(result.KBps, FaultServer::kPartBytes / 1000 / (pause + 0.5));
    EXPECT_TRUE(notifier.events.empty());
}

// An answer that comes only after the time limit moved nothing within it: no rate is
// made of it, and the warning says why, over one connection or several.
TEST_F(MeasureDownloadCurlTest, AnAnswerAfterTheTimeLimitIsNoRate) {
    FaultServer server(Fault::AnswerAfterAPause);  // a second late
    limits.maxTestTime = 1;
    for (const int32_t connections : {1, 4}) {
        SCOPED_TRACE(connections);
        notifier.events.clear();
        TransferReport report;
        const TransferResult result = MeasureDownload(
            {client, clock, notifier}, view,
            {server.HttpUrl(), FaultServer::kPartBytes, limits, connections}, stop, &report);
        EXPECT_EQ(result, TransferResult{});
        EXPECT_EQ(report.bytes, 0u);
        EXPECT_EQ(report.endedBy, EndedBy::Failure);
        ASSERT_EQ(notifier.events.size(), 2u);
        EXPECT_THAT(notifier.events[1],
                    ::testing::MatchesRegex(".*detail:The server took 1\\.[0-9] s to answer, "
                                            "longer than the time limit\\."));
    }
}

TEST_F(MeasureDownloadCurlTest, AddressesThatCannotBeOpenedSayWhy) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const std::string closedPort = std::to_string(test::ClosedPort());
    const std::string untrusted = servers.Https("/files/1m.bin");  // its certificate not named
    const struct {
        std::string url, reason;
    } cases[] = {
        {"http://127.0.0.1:" + closedPort + "/",
         "Nothing accepted the connection at 127.0.0.1 port " + closedPort + "."},
        {"file:///etc/hostname", "The scheme \"file\" is not supported here."},
        {servers.Http("/redirect-ftp"), "The scheme \"ftp\" is not supported here."},
        {untrusted, "The server's certificate is not trusted: self-signed certificate."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        notifier.events.clear();
        EXPECT_EQ(Measure(c.url, 1000000), TransferResult{});
        EXPECT_EQ(notifier.events, std::vector<std::string>{kNotFound + "\ndetail:" + c.reason});
    }
}

TEST_F(MeasureDownloadCurlTest, StopFromInsideThePumpEndsPromptly) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    FaultServer stall(Fault::HeadersThenStall);
    for (const std::string& url : {servers.Http("/limit/256k/10m.bin"), stall.HttpUrl()}) {
        SCOPED_TRACE(url);
        stop.Clear();
        notifier.events.clear();
        view = {};
        Clock::time_point clicked{};
        view.onPump = [&] {
            if (view.pumps == 10) {
                clicked = Clock::now();
                stop.Request();
            }
        };
        Measure(url, 10000000);
        ASSERT_NE(clicked, Clock::time_point{});
        EXPECT_LT(MsSince(clicked), 150ms);
        EXPECT_TRUE(notifier.events.empty());
    }
}

TEST_F(MeasureDownloadCurlTest, TimeLimitEndsAStall) {
    limits.maxTestTime = 1;
    for (const Fault fault : {Fault::HeadersThenStall, Fault::PartThenStall}) {
        SCOPED_TRACE(static_cast<int>(fault));
        FaultServer stall(fault);
        notifier.events.clear();
        Measure(stall.HttpUrl(), 1000000);
        EXPECT_GE(took, 1000ms);
        EXPECT_LT(took, 1300ms);
        // What came is a partial result; nothing at all is a failure.
        EXPECT_EQ(notifier.events.empty(), fault == Fault::PartThenStall);
    }
}

// The warning names what broke the body off.
TEST_F(MeasureDownloadCurlTest, BrokenBodyEndsAtOnceWithTheWarning) {
    const std::pair<Fault, std::string> cases[] = {
        {Fault::PartThenReset, "The connection broke off before the end of the data."},
        {Fault::ShortBody, "Transfer closed with 900000 bytes remaining to read."},
    };
    for (const auto& [fault, cause] : cases) {
        SCOPED_TRACE(static_cast<int>(fault));
        FaultServer server(fault);
        notifier.events.clear();
        const TransferResult result = Measure(server.HttpUrl(), 1000000);
        EXPECT_GT(result.kbps, 0u);
        EXPECT_LT(took, 1000ms);
        EXPECT_EQ(notifier.events, (std::vector<std::string>{"beep:exclamation",
                                                             kIncomplete + "\ndetail:" + cause}));
    }
}

// Several connections to one server run at once on the session's one multi handle:
// each takes its whole file, and their times overlap (on a server that holds each to
// 1 MiB/s, four one after another would take four times as long as the test).
TEST_F(MeasureDownloadCurlTest, SeveralConnectionsFetchTheFileAtOnce) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    constexpr int32_t kConnections = 4;
    TransferReport report;
    const std::string url = servers.Http("/limit/1m/1m.bin?many=" + std::to_string(getpid()));
    MeasureDownload({client, clock, notifier}, view, {url, 1000000, limits, kConnections}, stop,
                    &report);
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    EXPECT_EQ(report.endedBy, EndedBy::Size);
    ASSERT_EQ(report.shares.size(), 4u);
    uint64_t summedMicroseconds = 0;
    for (const ConnectionShare& share : report.shares) {
        EXPECT_EQ(share.bytes, 1000000u);
        summedMicroseconds += share.microseconds;
    }
    EXPECT_EQ(report.bytes, 4000000u);
    EXPECT_GT(summedMicroseconds, 3 * report.microseconds);
}

// Every connection is asked at once, the first among them, not each after the last
// one's answer: on a server that answers every request a second late, eight take
// about one second rather than two (the first, then the rest) or eight.
TEST_F(MeasureDownloadCurlTest, TheConnectionsAreAskedAtOnce) {
    FaultServer server(Fault::AnswerAfterAPause);
    constexpr int32_t kConnections = 8;
    limits.maxTestTime = 20;
    TransferReport report;
    const auto started = Clock::now();
    MeasureDownload({client, clock, notifier}, view,
                    {server.HttpUrl(), FaultServer::kPartBytes, limits, kConnections}, stop,
                    &report);
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    EXPECT_EQ(report.endedBy, EndedBy::Size);
    EXPECT_EQ(report.bytes, kConnections * FaultServer::kPartBytes);
    EXPECT_LT(report.microseconds, 1700 * FaultServer::kPauseMs);
    EXPECT_LT(MsSince(started), 4 * FaultServer::kPauseMs * 1ms);
}

// Left to choose, the test adds connections while each one raises the total: on a
// server that holds every connection to 1 MiB/s, it keeps adding.
TEST_F(MeasureDownloadCurlTest, AutomaticConnectionsGrowWhileTheyRaiseTheRate) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    TransferReport report;
    limits.maxTestTime = 3;
    const std::string url = servers.Http("/limit/1m/10m.bin?auto=" + std::to_string(getpid()));
    MeasureDownload({client, clock, notifier}, view, {url, 10000000, limits, kAutomaticConnections},
                    stop, &report);
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    EXPECT_EQ(report.endedBy, EndedBy::TimeLimit);
    EXPECT_GE(report.shares.size(), 3u);
    EXPECT_LE(report.shares.size(), 16u);
}

}  // namespace
}  // namespace quindle
