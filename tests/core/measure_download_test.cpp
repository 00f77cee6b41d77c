// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// MeasureDownload against a scripted client and a hand-moved clock, where the
// exact times and the order of the operations matter.

#include <gtest/gtest.h>

#include <optional>

#include "core/measure.h"
#include "tests/support/fake_internet.h"
#include "tests/support/fakes.h"

namespace quindle {
namespace {

using test::FakeClock;
using test::FakeInternet;
using test::RecordingNotifier;
using test::RecordingView;

const std::string kIncomplete =
    "box:warning:Unable to download entire file. Results may be inaccurate.";

class MeasureDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every read takes 10 ms unless a test says otherwise.
        net.onTransfer = [this] { clock.Advance(10); };
    }
    TransferResult Measure(uint64_t expected, TransferReport* report = nullptr,
                           int32_t connections = 1) {
        return MeasureDownload({net, clock, notifier}, view,
                               {"http://127.0.0.1/file", expected, limits, connections}, stop,
                               report);
    }
    size_t Reads() const { return std::count(net.log.begin(), net.log.end(), "read"); }

    TestLimits limits{1000, 10};
    StopRequest stop;
    FakeInternet net;
    FakeClock clock{5000};
    RecordingView view;
    RecordingNotifier notifier;
};

TEST_F(MeasureDownloadTest, StopsAtTheBlockThatReachesTheExpectedSize) {
    net.bodySize = 100000;
    const TransferResult result = Measure(10000);
    EXPECT_EQ(Reads(), 3u);
    EXPECT_EQ(result, (TransferResult{12288 * 8 / 30, 12288 / 30}));  // the whole last block counts
    EXPECT_TRUE(notifier.events.empty());
    const std::vector<std::string> order = {
        "session:TestApp", "open-url:http://127.0.0.1/file", "read", "read", "read", "close-url",
        "close-session"};
    EXPECT_EQ(net.log, order);
    EXPECT_EQ(view.progress.back(), 122u);  // past 100 on the last block; the bar shows full
    EXPECT_EQ(view.speedScale, 1000);
}

// The record says how each download ended.
TEST_F(MeasureDownloadTest, TheReportSaysHowItEnded) {
    constexpr uint64_t kHuge = 1 << 30;
    const struct {
        const char* name;
        uint64_t body, expected;
        std::optional<uint64_t> readFailsAt;
        bool stop, urlFails;
        int32_t limit;
        EndedBy endedBy;
    } cases[] = {
        {"size", 100000, 10000, {}, false, false, 10, EndedBy::Size},
        {"end of file", 6000, 10000, {}, false, false, 10, EndedBy::EndOfFile},
        {"time limit", kHuge, kHuge, {}, false, false, 1, EndedBy::TimeLimit},
        {"stop", kHuge, kHuge, {}, true, false, 10, EndedBy::Stop},
        {"broken", kHuge, kHuge, 8192, false, false, 10, EndedBy::Failure},
        {"not opened", 0, 10000, {}, false, true, 10, EndedBy::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net = {};
        net.onTransfer = [this] { clock.Advance(10); };
        net.bodySize = c.body;
        net.readFailsAt = c.readFailsAt;
        net.urlFails = c.urlFails;
        stop.Clear();
        view.onPump = [&] {
            if (c.stop) {
                stop.Request();
            }
        };
        limits.maxTestTime = c.limit;
        TransferReport report;
        Measure(c.expected, &report);
        EXPECT_EQ(report.endedBy, c.endedBy);
    }
}

TEST_F(MeasureDownloadTest, FileThatEndsEarlyWarnsAndGivesTheRateOfWhatCame) {
    net.bodySize = 6000;
    const TransferResult result = Measure(10000);
    EXPECT_EQ(Reads(), 3u);  // 4096, 1904, then the end of the data
    EXPECT_EQ(result, (TransferResult{6000 * 8 / 30, 6000 / 30}));
    EXPECT_EQ(notifier.events, (std::vector<std::string>{"beep:exclamation", kIncomplete}));
}

TEST_F(MeasureDownloadTest, EndsByTheTimeLimitWithoutWarning) {
    net.bodySize = 100'000'000;
    net.onTransfer = [this] { clock.Advance(100); };
    limits.maxTestTime = 1;
    const TransferResult result = Measure(100'000'000);
    EXPECT_EQ(Reads(), 11u);  // goes on while the limit is >= the elapsed time
    EXPECT_EQ(result, (TransferResult{11 * 4096 * 8 / 1100, 11 * 4096 / 1100}));
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_EQ(view.timeLeft.back(), 0);
}

TEST_F(MeasureDownloadTest, ZeroTimeLimitReadsOneBlock) {
    net.bodySize = 100000;
    limits.maxTestTime = 0;
    EXPECT_EQ(Measure(100000), (TransferResult{4096 * 8 / 10, 4096 / 10}));
    EXPECT_EQ(Reads(), 1u);
    EXPECT_TRUE(notifier.events.empty());
}

TEST_F(MeasureDownloadTest, ZeroTimeLimitReadsOnWhileTheClockStands) {
    net.bodySize = 100000;
    limits.maxTestTime = 0;
    int reads = 0;
    net.onTransfer = [&] { clock.Advance(++reads == 3 ? 1 : 0); };
    Measure(100000);
    EXPECT_EQ(Reads(), 3u);
}

TEST_F(MeasureDownloadTest, StopClickInThePumpEndsTheLoop) {
    net.bodySize = 100000;
    int pumps = 0;
    view.onPump = [&] {
        if (++pumps == 3) {
            stop.Request();
            clock.Advance(20000);  // the cancel box stands open
        }
    };
    const TransferResult result = Measure(100000);
    EXPECT_EQ(Reads(), 3u);
    EXPECT_EQ(result, (TransferResult{12288 * 8 / 30, 12288 / 30}));
    EXPECT_TRUE(notifier.events.empty());
}

TEST_F(MeasureDownloadTest, FailedReadEndsTheLoopAtOnceWithTheWarning) {
    net.bodySize = 100000;
    net.readFailsAt = 8192;
    const TransferResult result = Measure(100000);
    EXPECT_EQ(Reads(), 3u);
    EXPECT_EQ(result, (TransferResult{8192 * 8 / 30, 8192 / 30}));
    EXPECT_EQ(notifier.events, (std::vector<std::string>{"beep:exclamation", kIncomplete}));
}

TEST_F(MeasureDownloadTest, StalledServerIsGivenUpAtTheTimeLimit) {
    net.bodySize = 100000;
    net.stallAt = 4096;
    net.onWait = [this] { clock.Advance(50); };
    limits.maxTestTime = 2;
    const TransferResult result = Measure(100000);
    EXPECT_EQ(Reads(), 2u);
    EXPECT_TRUE(notifier.events.empty());  // the time ran out: a normal partial result
    EXPECT_GT(view.pumps, 30);             // the window stayed alive during the stall
    EXPECT_EQ(result, (TransferResult{4096 * 8 / 2020, 4096 / 2020}));
}

// Headers and then nothing by the time limit: not a rate of zero but a failure, said.
TEST_F(MeasureDownloadTest, NothingByTheTimeLimitIsAFailure) {
    net.bodySize = 100000;
    net.stallAt = 0;
    net.onWait = [this] { clock.Advance(50); };
    limits.maxTestTime = 2;
    TransferReport report;
    const TransferResult result = Measure(100000, &report);
    EXPECT_EQ(result, TransferResult{});
    EXPECT_EQ(report.endedBy, EndedBy::Failure);
    EXPECT_EQ(notifier.events,
              (std::vector<std::string>{
                  "beep:exclamation", kIncomplete + "\ndetail:No data crossed the link within the "
                                                    "time limit."}));
}

TEST_F(MeasureDownloadTest, StopDuringAStallIsHonoured) {
    net.bodySize = 100000;
    net.stallAt = 4096;
    int slices = 0;
    net.onWait = [&] {
        clock.Advance(50);
        if (++slices == 4) {
            stop.Request();
        }
    };
    const TransferResult result = Measure(100000);
    EXPECT_EQ(Reads(), 2u);
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_EQ(result, (TransferResult{4096 * 8 / 220, 4096 / 220}));
}

TEST_F(MeasureDownloadTest, FailuresBeforeTheTransfer) {
    const struct {
        const char* name;
        bool sessionFails;
        bool urlFails;
        std::vector<std::string> events;
        std::vector<std::string> log;
    } cases[] = {
        {"no session",
         true,
         false,
         {"box:plain:Unable to connect to the internet"},
         {"session:TestApp"}},
        {"address not opened",
         false,
         true,
         {"box:plain:Unable to locate download file."},
         {"session:TestApp", "open-url:http://127.0.0.1/file", "close-session"}},
    };
    for (const auto& c : cases) {
        net = {};
        notifier.events.clear();
        net.sessionFails = c.sessionFails;
        net.urlFails = c.urlFails;
        EXPECT_EQ(Measure(1000), TransferResult{}) << c.name;
        EXPECT_EQ(notifier.events, c.events) << c.name;
        EXPECT_EQ(net.log, c.log) << c.name;
    }
}

TEST_F(MeasureDownloadTest, ExpectedSizeAboveTwoGigabytesIsUnsigned) {
    net.bodySize = 8192;
    // A size setting of -1 is the largest unsigned count: the file ends long before it.
    Measure(static_cast<uint32_t>(int32_t{-1}));
    EXPECT_EQ(Reads(), 3u);
    EXPECT_EQ(notifier.events.size(), 2u);
}

// Several connections each fetch the whole file, read in turn as the bytes come; the
// rates are of all their bytes, and one connection cut short makes the test incomplete
// whatever the others brought.
TEST_F(MeasureDownloadTest, SeveralConnectionsEachFetchTheFile) {
    const struct {
        const char* name;
        std::vector<uint64_t> bodies;
        std::optional<size_t> urlFailsFrom;
        std::vector<uint64_t> shares;
        EndedBy endedBy;
    } cases[] = {
        // Each stops at the block that reaches the size: the whole block counts.
        {"all whole", {40000, 40000, 40000}, {}, {12288, 12288, 12288}, EndedBy::Size},
        {"one ends early", {40000, 6000, 40000}, {}, {12288, 6000, 12288}, EndedBy::EndOfFile},
        {"one not opened", {40000, 40000, 40000}, 2, {12288, 12288, 0}, EndedBy::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net = {};
        net.onTransfer = [this] { clock.Advance(10); };
        net.bodySizes = c.bodies;
        net.urlFailsFrom = c.urlFailsFrom;
        notifier.events.clear();
        TransferReport report;
        const TransferResult result = Measure(10000, &report, 3);
        uint64_t total = 0;
        for (const uint64_t share : c.shares) {
            total += share;
        }
        const size_t reads = std::count(net.log.begin(), net.log.end(), "read");
        EXPECT_EQ(std::count(net.log.begin(), net.log.end(), "open-url:http://127.0.0.1/file"), 3);
        EXPECT_EQ(report.bytes, total);
        EXPECT_EQ(result, ComputeRates(total, reads * 10000));
        EXPECT_EQ(report.endedBy, c.endedBy);
        std::vector<uint64_t> shares;
        for (const ConnectionShare& share : report.shares) {
            shares.push_back(share.bytes);
        }
        EXPECT_EQ(shares, c.shares);
        const std::vector<std::string> warning{"beep:exclamation", kIncomplete};
        EXPECT_EQ(notifier.events,
                  c.endedBy == EndedBy::Size ? std::vector<std::string>{} : warning);
    }
}

// A file whose size nobody could tell is read to its end, which makes it complete, or
// to the time limit; only a failure on the way warns. The bar follows the time.
TEST_F(MeasureDownloadTest, AFileOfUnknownSizeIsReadToItsEndOrTheTimeLimit) {
    constexpr uint64_t kHuge = 1 << 30;
    const struct {
        const char* name;
        int32_t connections;
        std::vector<uint64_t> bodies;
        std::optional<uint64_t> readFailsAt;
        EndedBy endedBy;
        uint64_t bytes;  // 0: whatever came by the time limit
    } cases[] = {
        {"to its end", 1, {10000}, {}, EndedBy::EndOfFile, 10000},
        {"to the time limit", 1, {kHuge}, {}, EndedBy::TimeLimit, 0},
        {"broken", 1, {kHuge}, 8192, EndedBy::Failure, 8192},
        {"several to their ends", 3, {10000, 6000, 20000}, {}, EndedBy::EndOfFile, 36000},
        {"several, broken", 3, {kHuge, kHuge, kHuge}, 20480, EndedBy::Failure, 3 * 20480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net = {};
        net.onTransfer = [this] { clock.Advance(10); };
        net.bodySize = c.bodies.front();
        net.bodySizes = c.bodies;
        net.readFailsAt = c.readFailsAt;
        notifier.events.clear();
        view = {};
        limits.maxTestTime = 1;
        TransferReport report;
        Measure(kSizeUnknown, &report, c.connections);
        EXPECT_EQ(report.endedBy, c.endedBy);
        EXPECT_EQ(report.complete, c.endedBy == EndedBy::EndOfFile);
        if (c.bytes != 0) {
            EXPECT_EQ(report.bytes, c.bytes);
        }
        const std::vector<std::string> warning{"beep:exclamation", kIncomplete};
        EXPECT_EQ(notifier.events,
                  c.endedBy == EndedBy::Failure ? warning : std::vector<std::string>{});
        ASSERT_FALSE(view.progress.empty());
        EXPECT_LE(*std::max_element(view.progress.begin(), view.progress.end()), 100u);
        if (c.endedBy == EndedBy::TimeLimit) {
            EXPECT_NE(std::find(view.progress.begin(), view.progress.end(), 50u),
                      view.progress.end())
                << "half way through the time, half the bar";
        }
        if (c.endedBy == EndedBy::EndOfFile) {
            EXPECT_EQ(view.progress.back(), 100u);
        }
    }
}

// Stop ends every connection at once.
TEST_F(MeasureDownloadTest, StopEndsEveryConnection) {
    net.bodySize = 1'000'000;
    int reads = 0;
    net.onTransfer = [&] {
        clock.Advance(10);
        if (++reads == 7) {
            stop.Request();
        }
    };
    TransferReport report;
    Measure(1'000'000, &report, 4);
    EXPECT_EQ(reads, 7);
    EXPECT_EQ(report.endedBy, EndedBy::Stop);
    EXPECT_TRUE(notifier.events.empty());
}

// Left to choose, the test adds a connection after its first interval and stops
// adding once the rate no longer rises (here every read brings the same, however many
// connections there are).
TEST_F(MeasureDownloadTest, AutomaticConnectionsStopWhenTheRateStopsRising) {
    net.bodySize = 100'000'000;
    limits.maxTestTime = 3;
    TransferReport report;
    Measure(100'000'000, &report, kAutomaticConnections);
    EXPECT_EQ(report.shares.size(), 2u);
    EXPECT_EQ(report.endedBy, EndedBy::TimeLimit);
    EXPECT_TRUE(notifier.events.empty());
}

// Asked for, probes of the address go out every 200 ms of the transfer (the first
// at its first pump), each with its time, and the connection's own round trip is
// taken as often.
TEST_F(MeasureDownloadTest, ProbesRideOnTheTransfer) {
    net.bodySize = 100'000'000;
    limits.maxTestTime = 1;
    net.probeRoundTripMs = 40.0;
    net.tcp = TcpFigures{35, 2};
    TransferReport report;
    MeasureDownload({net, clock, notifier}, view,
                    {"http://127.0.0.1/file", 100'000'000, limits, 1, "http://127.0.0.1/file"},
                    stop, &report);
    EXPECT_EQ(net.probed.size(), 6u);
    EXPECT_EQ(report.load.probes, std::vector<ProbeResult>(6, 40.0));
    // From the transfer's start; the first pump comes after the first read's 10 ms.
    EXPECT_EQ(report.load.sentAtMs, (std::vector<double>{10, 210, 410, 610, 810, 1010}));
    EXPECT_EQ(report.load.smoothedRttMs, std::vector<double>(6, 35.0));
    EXPECT_EQ(report.load.retransmits, 2u);
    // One that never ends drops the answers of those started after it, however soon
    // they came: counting only the quick ones would favour short answers.
    net.probed.clear();
    net.probePending = 2;
    MeasureDownload({net, clock, notifier}, view,
                    {"http://127.0.0.1/file", 100'000'000, limits, 1, "http://127.0.0.1/file"},
                    stop, &report);
    EXPECT_EQ(net.probed.size(), 6u);
    EXPECT_EQ(report.load.probes, std::vector<ProbeResult>(2, 40.0));
    EXPECT_EQ(report.load.sentAtMs, (std::vector<double>{10, 210}));
    // Not asked for: none.
    net.probed.clear();
    Measure(100'000'000, &report);
    EXPECT_TRUE(net.probed.empty());
    EXPECT_TRUE(report.load.probes.empty());
}

}  // namespace
}  // namespace quindle
