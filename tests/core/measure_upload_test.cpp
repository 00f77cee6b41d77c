// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// MeasureUpload against a scripted client and a hand-moved clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/measure.h"
#include "tests/support/fake_internet.h"
#include "tests/support/fakes.h"
#include "tests/support/files.h"

namespace quindle {
namespace {

using test::FakeClock;
using test::FakeInternet;
using test::RecordingNotifier;
using test::RecordingView;

const std::string kIncomplete =
    "box:warning:Unable to upload entire file. Results may be inaccurate.";

class MeasureUploadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.FTPHost = "127.0.0.1";
        settings.FTPPort = 21;
        settings.FTPUser = "tester";
        settings.FTPPass = "secret";
        settings.MaxKbps = 1000;
        settings.MaxTestTime = 10;
        net.onTransfer = [this] { clock.Advance(10); };
        SetFileSize(600000);
    }

    void SetFileSize(size_t size) {
        std::ofstream(Path(), std::ios::binary) << std::string(size, 'q');
    }
    std::string Path() const { return dir.File("quindle"); }
    TransferResult Measure(TransferReport* report = nullptr) {
        return MeasureUpload({net, clock, notifier}, view, UploadTestOf(settings, Path()), stop,
                             report);
    }
    std::vector<std::string> Writes() const {
        std::vector<std::string> writes;
        for (const auto& entry : net.log) {
            if (entry.starts_with("write:")) {
                writes.push_back(entry);
            }
        }
        return writes;
    }

    TestSettingsRecord settings;
    StopRequest stop;
    test::TempDir dir;
    FakeInternet net;
    FakeClock clock{70000};
    RecordingView view;
    RecordingNotifier notifier;
};

TEST_F(MeasureUploadTest, WholeFileInBlocksThenConfirmedAndDeleted) {
    const TransferResult result = Measure();
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 147u);
    EXPECT_EQ(writes.front(), "write:4096");
    EXPECT_EQ(writes.back(), "write:1984");
    EXPECT_TRUE(notifier.events.empty());
    // 147 writes of 10 ms, then 10 ms until the server confirmed the file.
    EXPECT_EQ(result, (TransferResult{600000 * 8 / 1480, 600000 / 1480}));
    const std::vector<std::string> tail = {"close-file", "delete:quindle", "close-connection",
                                           "close-session"};
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), net.log.rbegin()));
    EXPECT_EQ(net.log[1], "connect:127.0.0.1:21:tester");
    EXPECT_EQ(net.log[2], "open-file:quindle");  // no directory change when FTPDir is empty
}

TEST_F(MeasureUploadTest, DirectoryAndPort) {
    settings.FTPDir = "incoming";
    settings.FTPPort = 65557;  // only the low 16 bits reach the connection
    Measure();
    EXPECT_EQ(net.log[1], "connect:127.0.0.1:21:tester");
    EXPECT_EQ(net.log[2], "cwd:incoming");
    EXPECT_EQ(net.log[3], "open-file:quindle");
}

TEST_F(MeasureUploadTest, FailedWriteWarnsAndStillDeletes) {
    net.writeFailsAt = 10000;
    net.bytesAcknowledged = 0;  // not asked: a failed write keeps its count
    const TransferResult result = Measure();
    EXPECT_EQ(Writes().size(), 3u);
    EXPECT_EQ(result, (TransferResult{8192 * 8 / 30, 8192 / 30}));
    EXPECT_EQ(notifier.events, (std::vector<std::string>{"beep:exclamation", kIncomplete}));
    EXPECT_THAT(net.log, ::testing::Contains("abandon-file"));
    EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
}

TEST_F(MeasureUploadTest, TimeLimitClosesIncompleteAndDeletes) {
    settings.MaxTestTime = 1;
    net.onTransfer = [this] { clock.Advance(100); };
    const TransferResult result = Measure();
    EXPECT_EQ(Writes().size(), 10u);  // a block is sent only while the limit is not reached
    EXPECT_EQ(result, (TransferResult{40960 * 8 / 1000, 40960 / 1000}));
    EXPECT_TRUE(notifier.events.empty());
    const std::vector<std::string> tail = {"abandon-file", "delete:quindle", "close-connection",
                                           "close-session"};
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), net.log.rbegin()));
}

// Stopped before it began (in the probes of the link at rest): nothing is opened,
// nothing shown.
TEST_F(MeasureUploadTest, AStopBeforeTheStartOpensNothing) {
    stop.Request();
    EXPECT_EQ(Measure(), TransferResult{});
    EXPECT_EQ(net.connects, 0u);
    EXPECT_TRUE(notifier.events.empty());
}

TEST_F(MeasureUploadTest, StopClickEndsTheLoopWithoutWarning) {
    int pumps = 0;
    view.onPump = [&] {
        if (++pumps == 5) {
            stop.Request();
        }
    };
    const TransferResult result = Measure();
    EXPECT_EQ(Writes().size(), 5u);
    EXPECT_EQ(result, (TransferResult{20480 * 8 / 50, 20480 / 50}));
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
}

// A store that stalls is given up at the time limit: a partial result of what went,
// or, when nothing went at all, a failure said as such.
TEST_F(MeasureUploadTest, StalledWriteIsGivenUpAtTheTimeLimit) {
    settings.MaxTestTime = 1;
    net.onWait = [this] { clock.Advance(50); };
    for (const uint64_t stallAt : {8192, 0}) {
        SCOPED_TRACE(stallAt);
        notifier.events.clear();
        net.log.clear();
        view.pumps = 0;
        net.writeStallsAt = stallAt;
        Measure();
        const std::vector<std::string> failed = {
            "beep:exclamation",
            kIncomplete + "\ndetail:No data crossed the link within the time limit."};
        EXPECT_EQ(notifier.events, stallAt > 0 ? std::vector<std::string>{} : failed);
        EXPECT_GT(view.pumps, 15);
        EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
    }
}

// The 147 writes take 10 ms each and the close 10 more, so the wait for the server's
// answer begins 1480 ms into the test; it goes in slices of 50 ms, in which the server
// acknowledges the file evenly over serverMs and answers once it has it all (or never).
// The wait is part of the test: the countdown goes on, the bar follows what the server
// took, and the time limit or a Stop click ends it.
TEST_F(MeasureUploadTest, TheWaitForTheConfirmationIsPartOfTheTest) {
    struct Case {
        const char* name;
        int32_t limit;
        uint32_t serverMs;
        bool answers, refuses;
        std::optional<int> stopAtSlice;
        uint64_t bytes;  // counted
        uint32_t ms;     // the time the rate is taken over
        bool warned;
        bool givenUp;       // the store abandoned rather than confirmed
        uint32_t waitedMs;  // how long the wait lasted
    };
    const Case cases[] = {
        {"slow server, confirmed in time",
         30,
         8000,
         true,
         false,
         {},
         600000,
         9480,
         false,
         false,
         8000},
        // At 3030 ms the server has taken 1550 of its 8000 ms; the closing allowance of
        // 5 s then follows, in which it answers (5000) or not (8000).
        {"limit in the wait, answered after",
         3,
         5000,
         true,
         false,
         {},
         186000,
         3030,
         false,
         false,
         5000},
        {"limit in the wait, never answered",
         3,
         8000,
         true,
         false,
         {},
         116250,
         3030,
         false,
         true,
         6600},
        {"everything read, no answer", 3, 1000, false, false, {}, 600000, 3030, true, true, 1550},
        {"refused at the end", 30, 1000, true, true, {}, 600000, 2480, true, false, 1000},
        {"stop in the wait", 30, 8000, true, false, 20, 75000, 2480, false, true, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net = {};
        view = {};
        notifier.events.clear();
        stop.Clear();
        settings.MaxTestTime = c.limit;
        net.onTransfer = [this] { clock.Advance(10); };
        net.bytesAcknowledged = 0;
        int slices = 0;
        net.onWait = [&] {
            clock.Advance(50);
            ++slices;
            const uint64_t taken = std::min<uint64_t>(600000, 600000ULL * slices * 50 / c.serverMs);
            net.bytesAcknowledged = taken;
            net.serverHasAll = taken == 600000;
        };
        net.serverAnswered = [&] {
            return c.answers && slices * 50 >= static_cast<int>(c.serverMs);
        };
        net.closeFileFails = c.refuses;
        view.onPump = [&] {
            if (c.stopAtSlice && slices == *c.stopAtSlice) {
                stop.Request();
            }
        };

        const TransferResult result = Measure();
        EXPECT_EQ(result, (TransferResult{static_cast<uint32_t>(c.bytes * 8 / c.ms),
                                          static_cast<int32_t>(c.bytes / c.ms)}));
        const std::vector<std::string> warning{"beep:exclamation", kIncomplete};
        EXPECT_EQ(notifier.events, c.warned ? warning : std::vector<std::string>{});
        EXPECT_EQ(slices * 50, static_cast<int>(c.waitedMs));
        EXPECT_EQ(std::count(net.log.begin(), net.log.end(), "abandon-file"), c.givenUp ? 1 : 0);
        EXPECT_EQ(net.log.end()[-3], "delete:quindle");  // after the store has ended
        // The countdown counted through the wait, and the bar followed the server.
        EXPECT_EQ(view.timeLeft.back(),
                  std::max<int64_t>(0, c.limit - (1480 + slices * 50) / 1000));
        EXPECT_TRUE(std::is_sorted(view.progress.begin(), view.progress.end()));
        EXPECT_EQ(view.progress.back(), c.bytes * 100 / 600000);
    }
}

// With a size set, that many bytes go under the program file's name, whether or not
// the file itself can be read; the file is not what is sent.
TEST_F(MeasureUploadTest, ASizeSendsThatManyBytesUnderTheProgramsName) {
    settings.UploadSize = 10000;
    std::filesystem::remove(Path());
    const TransferResult result = Measure();
    EXPECT_EQ(Writes(), (std::vector<std::string>{"write:4096", "write:4096", "write:1808"}));
    EXPECT_EQ(result, (TransferResult{10000 * 8 / 40, 10000 / 40}));  // 3 writes and the close
    EXPECT_EQ(view.progress.back(), 100u);
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_THAT(net.log, ::testing::IsSupersetOf({"open-file:quindle", "delete:quindle"}));
}

// A transfer cut short counts what the server's end acknowledged, never more than
// was written, and what was written where the system does not say.
TEST_F(MeasureUploadTest, CutShortCountsWhatThePeerAcknowledged) {
    struct Case {
        const char* name;
        bool stop;  // a Stop click after the tenth write, else the time limit
        std::optional<uint64_t> acknowledged;
        uint64_t counted;
    };
    const Case cases[] = {
        {"time limit", false, 30000, 30000},
        {"stop", true, 30000, 30000},
        {"more than written", false, 1000000, 40960},
        {"not known", false, std::nullopt, 40960},
    };
    settings.MaxTestTime = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net = {};
        net.onTransfer = [this] { clock.Advance(100); };
        net.bytesAcknowledged = c.acknowledged;
        stop.Clear();
        int pumps = 0;
        view.onPump = [&] {
            if (c.stop && ++pumps == 10) {
                stop.Request();
            }
        };
        const TransferResult result = Measure();
        EXPECT_EQ(Writes().size(), 10u);
        EXPECT_EQ(result, (TransferResult{static_cast<uint32_t>(c.counted * 8 / 1000),
                                          static_cast<int32_t>(c.counted / 1000)}));
        EXPECT_TRUE(notifier.events.empty());
        EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
    }
}

// A delete the server refuses (a file it is still storing) is tried again, one that
// nothing accepts (the server is gone) is not; a file left is said, never left
// without a word.
TEST_F(MeasureUploadTest, ARefusedDeleteIsTriedAgainAndAFileLeftIsSaid) {
    const struct {
        int refusals;
        bool unreachable;
        long deletes;
    } cases[] = {{3, false, 4}, {100, false, 10}, {100, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusals);
        SCOPED_TRACE(c.unreachable);
        net.log.clear();
        notifier.events.clear();
        net.deletesRefused = c.refusals;
        net.deleteUnreachable = c.unreachable;
        Measure();
        const auto deletes = std::count(net.log.begin(), net.log.end(), "delete:quindle");
        EXPECT_EQ(deletes, c.deletes);
        const std::vector<std::string> said{"beep:exclamation",
                                            "box:warning:Unable to delete quindle on 127.0.0.1."};
        EXPECT_EQ(notifier.events, c.refusals == 3 ? std::vector<std::string>{} : said);
    }
}

// Through a proxy's tunnel the acknowledgements are the proxy's: a store cut short
// counts what the server says it holds, and without its word the user is warned.
TEST_F(MeasureUploadTest, ThroughAProxyTheServersOwnCountStands) {
    settings.MaxTestTime = 1;
    net.onTransfer = [this] { clock.Advance(100); };
    net.throughProxy = true;
    net.bytesAcknowledged = 40960;  // the proxy took everything written
    const std::optional<uint64_t> answers[] = {8000, std::nullopt};
    for (const std::optional<uint64_t>& stored : answers) {
        SCOPED_TRACE(stored.has_value());
        notifier.events.clear();
        net.storedBytes = stored;
        const TransferResult result = Measure();
        const uint64_t counted = stored.value_or(40960);
        EXPECT_EQ(result, (TransferResult{static_cast<uint32_t>(counted * 8 / 1000),
                                          static_cast<int32_t>(counted / 1000)}));
        const std::vector<std::string> warning{"beep:exclamation", kIncomplete};
        EXPECT_EQ(notifier.events, stored ? std::vector<std::string>{} : warning);
    }
}

TEST_F(MeasureUploadTest, FailuresBeforeTheTransfer) {
    const struct {
        const char* name;
        bool sessionFails, connectFails, openFails, removeLocal;
        std::string message;
        std::vector<std::string> log;
    } cases[] = {
        {"no local file", false, false, false, true, "Unable to upload <path>", {}},
        {"no session",
         true,
         false,
         false,
         false,
         "Unable to connect to the internet",
         {"session:TestApp"}},
        {"no connection",
         false,
         true,
         false,
         false,
         "Unable to connect to 127.0.0.1",
         {"session:TestApp", "connect:127.0.0.1:21:tester", "close-session"}},
        {"store refused",
         false,
         false,
         true,
         false,
         "Unable to upload <path>",
         {"session:TestApp", "connect:127.0.0.1:21:tester", "open-file:quindle", "close-connection",
          "close-session"}},
    };
    for (const auto& c : cases) {
        net = {};
        notifier.events.clear();
        net.sessionFails = c.sessionFails;
        net.connectFails = c.connectFails;
        net.openFileFails = c.openFails;
        if (c.removeLocal) {
            std::filesystem::remove(Path());
        }
        std::string message = c.message;
        if (const auto at = message.find("<path>"); at != std::string::npos) {
            message.replace(at, 6, Path());
        }
        EXPECT_EQ(Measure(), TransferResult{}) << c.name;
        EXPECT_EQ(notifier.events, std::vector<std::string>{"box:plain:" + message}) << c.name;
        EXPECT_EQ(net.log, c.log) << c.name;
        SetFileSize(600000);
    }
}

TEST_F(MeasureUploadTest, EmptyFileIsStoredAndDeleted) {
    SetFileSize(0);
    EXPECT_EQ(Measure(), TransferResult{});
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_THAT(net.log, ::testing::Contains("delete:quindle"));
}

// Several connections store the file at once, each under a name of its own, in turn
// block by block; each file is confirmed, then deleted, and the rates are of them all.
TEST_F(MeasureUploadTest, SeveralConnectionsStoreTheFileUnderNamesOfTheirOwn) {
    settings.Connections = 3;
    SetFileSize(10000);
    TransferReport report;
    const TransferResult result = Measure(&report);
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    const std::vector<std::string> opened = {"open-file:quindle", "open-file:quindle-2",
                                             "open-file:quindle-3"};
    std::vector<std::string> opens, deletes;
    for (const std::string& entry : net.log) {
        if (entry.starts_with("open-file:")) {
            opens.push_back(entry);
        } else if (entry.starts_with("delete:")) {
            deletes.push_back(entry.substr(7));
        }
    }
    EXPECT_EQ(opens, opened);
    EXPECT_EQ(deletes, (std::vector<std::string>{"quindle", "quindle-2", "quindle-3"}));
    EXPECT_EQ(std::count(net.log.begin(), net.log.end(), "close-file"), 3);
    // The blocks go in turn: 4096 to each, then 4096, then the last 1808 of each.
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 9u);
    EXPECT_EQ(writes[0], "write:4096");
    EXPECT_EQ(writes[8], "write:1808");
    EXPECT_EQ(report.bytes, 30000u);
    ASSERT_EQ(report.shares.size(), 3u);
    EXPECT_EQ(report.shares[2].bytes, 10000u);
    EXPECT_GT(result.kbps, 0u);
}

// A later connection that cannot be opened cuts the test short: the others are still
// measured and deleted, and the user is warned.
TEST_F(MeasureUploadTest, ALaterConnectionThatFailsMakesTheTestIncomplete) {
    settings.Connections = 2;
    net.connectFailsFrom = 1;
    TransferReport report;
    Measure(&report);
    EXPECT_EQ(notifier.events, (std::vector<std::string>{"beep:exclamation", kIncomplete}));
    EXPECT_EQ(std::count(net.log.begin(), net.log.end(), "delete:quindle"), 1);
    EXPECT_EQ(report.bytes, 600000u);
}

// Each file's delete has a closing allowance of its own (after a store cut short, a
// delete logs in afresh: on a long path, seconds); once one runs out unanswered, the
// rest are not tried, and every file left is named.
TEST_F(MeasureUploadTest, EachDeleteHasAnAllowanceOfItsOwn) {
    const struct {
        const char* name;
        uint32_t deleteMs;
        int refused;
        std::vector<std::string> deletesAsked;
        std::vector<std::string> events;
    } cases[] = {
        {"slow but answered",
         3000,
         0,
         {"delete:quindle", "delete:quindle-2", "delete:quindle-3"},
         {}},
        {"never answered",
         TransferMeter::kClosingAllowanceMs + 1000,
         3,
         {"delete:quindle"},
         {"beep:exclamation",
          "box:warning:Unable to delete quindle, quindle-2, quindle-3 on 127.0.0.1."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net = {};
        notifier.events.clear();
        settings.Connections = 3;
        SetFileSize(10000);
        net.deletesRefused = c.refused;
        net.onDelete = [&] { clock.Advance(c.deleteMs); };
        Measure();
        std::vector<std::string> deletes;
        std::copy_if(net.log.begin(), net.log.end(), std::back_inserter(deletes),
                     [](const std::string& entry) { return entry.starts_with("delete:"); });
        EXPECT_EQ(deletes, c.deletesAsked);
        EXPECT_EQ(notifier.events, c.events);
    }
}

// The stores log in together: on a long path a login takes seconds, and three in a
// row would outlast the opening allowance.
TEST_F(MeasureUploadTest, TheStoresLogInTogether) {
    settings.Connections = 3;
    SetFileSize(10000);
    net.onConnect = [this] { clock.Advance(TransferMeter::kOpeningAllowanceMs * 2 / 3); };
    TransferReport report;
    Measure(&report);
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    EXPECT_EQ(report.bytes, 30000u);
    EXPECT_EQ(std::count(net.log.begin(), net.log.end(), "delete:quindle-3"), 1);
}

// A later store whose file could not be opened may still have left one (an open given
// up after the server was asked): it is deleted with the others, and the test is cut
// short.
TEST_F(MeasureUploadTest, AFileThatFailedToOpenIsDeletedToo) {
    settings.Connections = 2;
    SetFileSize(10000);
    net.openFileFailsFrom = 1;
    Measure();
    EXPECT_EQ(notifier.events, (std::vector<std::string>{"beep:exclamation", kIncomplete}));
    EXPECT_THAT(net.log, ::testing::Contains("delete:quindle-2"));
}

// Left to choose, the upload adds a store after its first interval and stops adding
// once the rate no longer rises (here every write takes the same time, however many).
TEST_F(MeasureUploadTest, AutomaticConnectionsStopWhenTheRateStopsRising) {
    settings.Connections = kAutomaticConnections;
    settings.UploadSize = 100'000'000;
    settings.MaxTestTime = 3;
    TransferReport report;
    Measure(&report);
    EXPECT_EQ(report.shares.size(), 2u);
    EXPECT_EQ(std::count(net.log.begin(), net.log.end(), "delete:quindle-2"), 1);
    EXPECT_EQ(report.endedBy, EndedBy::TimeLimit);
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
}

// A store added on the way logs in while the stores already open go on sending: the
// login's wait feeds them, so its round trips never stop them.
TEST_F(MeasureUploadTest, AStoreAddedOnTheWayNeverStopsTheOthers) {
    settings.Connections = kAutomaticConnections;
    settings.UploadSize = 100'000'000;
    settings.MaxTestTime = 3;
    net.onConnect = [this] { clock.Advance(100); };  // a login's round trips
    Measure();
    const auto isConnect = [](const std::string& entry) { return entry.starts_with("connect:"); };
    const auto first = std::find_if(net.log.begin(), net.log.end(), isConnect);
    const auto second = std::find_if(std::next(first), net.log.end(), isConnect);
    ASSERT_NE(second, net.log.end());
    const auto opened = std::find(second, net.log.end(), "open-file:quindle-2");
    const auto writes = std::count_if(
        second, opened, [](const std::string& entry) { return entry.starts_with("write:"); });
    EXPECT_GT(writes, 0);
}

// However the test ends, each connection's share counts what the total counts (cut
// short, what the far ends acknowledged), so the shares add up to it.
TEST_F(MeasureUploadTest, TheSharesAddUpToTheTotalInEveryMode) {
    struct Case {
        const char* name;
        int32_t connections;
        std::optional<uint64_t> acknowledged;  // by each store's far end
        bool stop;                             // a Stop click after the tenth pump
        int32_t maxTestTime;
    };
    const Case cases[] = {
        {"complete", 3, std::nullopt, false, 10},
        {"time limit", 3, 20000, false, 1},
        {"stop", 4, 9000, true, 10},
        {"automatic, time limit", kAutomaticConnections, 50000, false, 3},
    };
    settings.UploadSize = 100'000'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net = {};
        net.onTransfer = [this] { clock.Advance(10); };
        net.bytesAcknowledged = c.acknowledged;
        settings.Connections = c.connections;
        settings.MaxTestTime = c.maxTestTime;
        settings.UploadSize = c.acknowledged ? 100'000'000 : 10000;
        stop.Clear();
        int pumps = 0;
        view.onPump = [&] {
            if (c.stop && ++pumps == 10) {
                stop.Request();
            }
        };
        TransferReport report;
        Measure(&report);
        ASSERT_GE(report.shares.size(), 2u);
        uint64_t sum = 0;
        for (const ConnectionShare& share : report.shares) {
            sum += share.bytes;
        }
        EXPECT_EQ(sum, report.bytes);
        if (c.acknowledged) {
            EXPECT_EQ(report.bytes, *c.acknowledged * report.shares.size());
        }
    }
}

}  // namespace
}  // namespace quindle
