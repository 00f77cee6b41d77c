// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// MeasureUpload end to end: libcurl, the steady clock, pyftpdlib on loopback and the
// fault fixtures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/posix/steady_tick_counter.h"
#include "core/measure.h"
#include "tests/adapters/curl/scoped_env.h"
#include "tests/support/fakes.h"
#include "tests/support/fault_server.h"
#include "tests/support/files.h"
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
using test::TestServers;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kIncomplete =
    "box:warning:Unable to upload entire file. Results may be inaccurate.";

class MeasureUploadCurlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.FTPHost = "127.0.0.1";
        settings.FTPUser = "tester";
        settings.FTPPass = "secret";
        settings.MaxKbps = 1000000;
        settings.MaxTestTime = 3;
        // The pid keeps runs of two build trees at once apart.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 std::string("-") + std::to_string(::getpid());
        name = "quindle-" + test;
        MakeLocalFile(600000);
    }

    void UseServers(const TestServers& servers, uint16_t port) {
        settings.FTPPort = port;
        settings.FTPUser = servers.ftpUser;
        settings.FTPPass = servers.ftpPassword;
        root = servers.ftpRoot;
    }
    void MakeLocalFile(uint64_t size) {
        std::ofstream(LocalPath(), std::ios::binary) << std::string(size, 'u');
    }
    std::string LocalPath() const { return localDir.File(name); }
    TransferResult Measure() {
        const auto started = Clock::now();
        const TransferResult result = MeasureUpload({client, clock, notifier}, view,
                                                    UploadTestOf(settings, LocalPath()), stop);
        took = MsSince(started);
        return result;
    }
    // How many whole stores of that many bytes at that place the FTP server has logged.
    // The server writes the line before it answers the delete that follows the store.
    int StoresLogged(const fs::path& remote, uint64_t bytes) const {
        std::ifstream log(root.parent_path() / "ftp.log");
        const std::string store = "STOR " + fs::weakly_canonical(remote).string() +
                                  " completed=1 bytes=" + std::to_string(bytes) + " ";
        int stores = 0;
        for (std::string line; std::getline(log, line);) {
            stores += line.find(store) != std::string::npos ? 1 : 0;
        }
        return stores;
    }
    // The bytes the FTP server logged for the last store at that place, if any.
    std::optional<uint64_t> LastStoreLogged(const fs::path& remote) const {
        std::ifstream log(root.parent_path() / "ftp.log");
        const std::string store = "STOR " + fs::weakly_canonical(remote).string() + " completed=";
        std::optional<uint64_t> bytes;
        for (std::string line; std::getline(log, line);) {
            const size_t at = line.find(store);
            if (at != std::string::npos) {
                bytes = std::stoull(line.substr(line.find("bytes=", at) + 6));
            }
        }
        return bytes;
    }
    // Notes, while the test runs, whether the file is being stored at that place.
    void WatchFor(const fs::path& remote) {
        view.onPump = [this, remote] { seenRemote = seenRemote || fs::exists(remote); };
    }

    TestSettingsRecord settings;
    StopRequest stop;
    CurlInternetClient client;
    SteadyTickCounter clock;
    RecordingView view;
    RecordingNotifier notifier;
    std::string name;
    test::TempDir localDir;
    fs::path root;
    bool seenRemote = false;
    std::chrono::milliseconds took{};
};

TEST_F(MeasureUploadCurlTest, WholeFileIsStoredWhereAskedAndDeleted) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    UseServers(servers, servers.ftpPort);
    const fs::path present = root / ("dir-" + name);
    fs::create_directories(present);
    struct Case {
        std::string dir;
        fs::path storedIn;
        bool existedBefore;
    };
    const Case cases[] = {
        {"", root, false},
        {present.filename().string(), present, false},
        {"missing-" + name, root, false},
        {"", root, true},  // an older file of that name is overwritten, then deleted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("dir '" + c.dir + "'");
        settings.FTPDir = c.dir;
        if (c.existedBefore) {
            std::ofstream(c.storedIn / name) << "older";
        }
        view = {};
        notifier.events.clear();
        // A whole store on loopback can end within one pump, so what was stored where
        // is read from the server's log rather than watched for.
        const int storesBefore = StoresLogged(c.storedIn / name, 600000);
        const TransferResult result = Measure();
        EXPECT_GT(result.kbps, 0u);
        EXPECT_TRUE(notifier.events.empty());
        EXPECT_EQ(StoresLogged(c.storedIn / name, 600000), storesBefore + 1);
        EXPECT_FALSE(fs::exists(c.storedIn / name));
        // 600 000 bytes: 146 blocks of 4096 and one of 1984, all counted.
        ASSERT_FALSE(view.progress.empty());
        EXPECT_EQ(view.progress.back(), 100u);
    }
    fs::remove_all(present);
}

TEST_F(MeasureUploadCurlTest, ASizeStoresThatManyBytesAndDeletesThem) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    UseServers(servers, servers.ftpPort);
    settings.UploadSize = 30000000;
    EXPECT_GT(Measure().kbps, 0u);
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_EQ(StoresLogged(root / name, 30000000), 1);
    EXPECT_FALSE(fs::exists(root / name));
}

TEST_F(MeasureUploadCurlTest, PortAbove65535KeepsItsLow16Bits) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    UseServers(servers, servers.ftpPort);
    settings.FTPPort = 65536 + servers.ftpPort;
    EXPECT_GT(Measure().kbps, 0u);
    EXPECT_TRUE(notifier.events.empty());
}

TEST_F(MeasureUploadCurlTest, RateAgreesWithARateLimitedServer) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    UseServers(servers, servers.ftpSlowPort);
    const double rate = TestServers::kSlowFtpBytesPerSecond;
    // The window is pumped while the server takes its time to confirm the file.
    Clock::time_point lastPump = Clock::now();
    std::chrono::milliseconds longestGap{};
    view.onPump = [&] {
        longestGap = std::max(longestGap, MsSince(lastPump));
        lastPump = Clock::now();
    };
    const TransferResult result = Measure();  // 600 000 bytes, about 2.3 s
    EXPECT_LT(longestGap, 150ms);
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_NEAR(result.KBps, rate / 1000, rate / 1000 * 0.05);
    EXPECT_FALSE(fs::exists(root / name));
}

TEST_F(MeasureUploadCurlTest, TimeLimitCountsWhatLeftAndDeletesThePartialFile) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    UseServers(servers, servers.ftpSlowPort);
    settings.MaxTestTime = 3;
    MakeLocalFile(20000000);
    WatchFor(root / name);
    const TransferResult result = Measure();
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_TRUE(seenRemote);
    EXPECT_FALSE(fs::exists(root / name));
    EXPECT_LT(took, 4000ms);
    // Bytes counted but still in buffers would multiply the rate; what is left is
    // about what the server's own socket holds unread.
    const double rate = TestServers::kSlowFtpBytesPerSecond / 1000.0;
    EXPECT_GT(result.KBps, rate * 0.95);
    EXPECT_LT(result.KBps, rate * 1.4);
}

// Through a real HTTP proxy (tinyproxy) the data connection's acknowledgements are the
// proxy's, which takes far more than the slow server reads by the time limit: the
// count is what the server says it holds (SIZE before the delete), never more than it
// stored.
TEST_F(MeasureUploadCurlTest, ThroughAProxyACutShortUploadCountsWhatTheServerStored) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    UseServers(servers, servers.ftpSlowPort);
    const std::string proxy = servers.Proxy();
    test::ScopedEnv named("ftp_proxy", proxy.c_str());
    test::ScopedEnv noProxy("no_proxy", nullptr);
    settings.MaxTestTime = 2;
    MakeLocalFile(20000000);
    TransferReport report;
    MeasureUpload({client, clock, notifier}, view, UploadTestOf(settings, LocalPath()), stop,
                  &report);
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_FALSE(fs::exists(root / name));
    // The server logs the store when its data connection has closed, which through the
    // proxy may come after the delete was answered.
    auto stored = LastStoreLogged(root / name);
    for (int wait = 0; !stored && wait < 40; ++wait) {
        std::this_thread::sleep_for(50ms);
        stored = LastStoreLogged(root / name);
    }
    ASSERT_TRUE(stored.has_value());
    EXPECT_GT(report.bytes, 0u);
    EXPECT_LE(report.bytes, *stored);
    EXPECT_EQ(report.endedBy, EndedBy::TimeLimit);
}

TEST_F(MeasureUploadCurlTest, StopFromInsideThePumpEndsPromptlyAndCleansUp) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    UseServers(servers, servers.ftpSlowPort);
    MakeLocalFile(20000000);
    Clock::time_point clicked{};
    view.onPump = [&] {
        if (view.pumps == 20) {
            clicked = Clock::now();
            stop.Request();
        }
    };
    Measure();
    ASSERT_NE(clicked, Clock::time_point{});
    EXPECT_LT(MsSince(clicked), 1000ms);  // including the delete
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_FALSE(fs::exists(root / name));
}

// The cancel box stands open for a second inside the pump of the Stop click, while
// the kernel still sends: the transfer ends at the click, and so does its count.
TEST_F(MeasureUploadCurlTest, StopCountsWhatWasAcknowledgedAtTheClick) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    UseServers(servers, servers.ftpSlowPort);
    MakeLocalFile(20000000);
    const auto started = Clock::now();
    view.onPump = [&] {
        if (!stop.Requested() && MsSince(started) > 1500ms) {
            stop.Request();
            std::this_thread::sleep_for(1000ms);
        }
    };
    const TransferResult result = Measure();
    ASSERT_TRUE(stop.Requested());
    const double rate = TestServers::kSlowFtpBytesPerSecond / 1000.0;
    EXPECT_GT(result.KBps, rate * 0.95);
    EXPECT_LT(result.KBps, rate * 1.4);
    EXPECT_FALSE(fs::exists(root / name));
}

TEST_F(MeasureUploadCurlTest, FailuresBeforeTheTransferSayWhy) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    FaultServer refusesStore(Fault::FtpStoreRefused);
    FaultServer refusesLogin(Fault::FtpLoginRefused);
    struct Case {
        uint16_t port;
        std::string password;
        std::string box;
    };
    const Case cases[] = {
        {servers.ftpPort, "wrong",
         "box:plain:Unable to connect to 127.0.0.1\ndetail:The server refused the login: 530 "
         "Authentication failed."},
        {refusesLogin.Port(), "secret",
         "box:plain:Unable to connect to 127.0.0.1\ndetail:The server refused the login: 530 "
         "Login incorrect."},
        {refusesStore.Port(), "secret",
         "box:plain:Unable to upload " + LocalPath() +
             "\ndetail:The server refused to store the file: 553 Not allowed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        settings.FTPPort = c.port;
        settings.FTPUser = servers.ftpUser;
        settings.FTPPass = c.password;
        notifier.events.clear();
        EXPECT_EQ(Measure(), TransferResult{});
        EXPECT_EQ(notifier.events, std::vector<std::string>{c.box});
    }
}

// The fixture reads the whole file at once; then it confirms a second later, or
// never, or refuses the file. The wait for the answer is part of the test: one that
// never comes is given up at the time limit (3 s) with the warning, the rate that of
// what the server took over that time; a refusal warns at once, in its words.
TEST_F(MeasureUploadCurlTest, AStoreTheServerDoesNotConfirmWarnsByTheTimeLimit) {
    const double pause = FaultServer::kPauseMs / 1000.0;
    const double limit = settings.MaxTestTime;
    struct Case {
        Fault fault;
        const char* cause;               // of the warning; none without one
        double lowestKBps, highestKBps;  // of 600 000 bytes
        double longestSeconds;
    };
    const Case cases[] = {
        {Fault::FtpConfirmsLate, nullptr, 600 / (pause + 0.5), 600 / pause, pause + 1},
        {Fault::FtpNeverConfirms, "The server did not answer in time.", 600 / (limit + 0.5),
         600 / limit, limit + 1},
        {Fault::FtpFailsAtEnd,
         "The server did not complete the transfer: 451 Local error in processing.", 600 / 0.5, 1e9,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        FaultServer server(c.fault);
        settings.FTPPort = server.Port();
        notifier.events.clear();
        const TransferResult result = Measure();
        EXPECT_GE(result.KBps, c.lowestKBps);
        EXPECT_LE(result.KBps, c.highestKBps);
        EXPECT_LT(took, std::chrono::milliseconds(static_cast<int>(c.longestSeconds * 1000)));
        const std::vector<std::string> warning{
            "beep:exclamation", kIncomplete + "\ndetail:" + (c.cause ? c.cause : "")};
        EXPECT_EQ(notifier.events, c.cause ? warning : std::vector<std::string>{});
        EXPECT_EQ(server.BytesStored(), 600000u);
        EXPECT_THAT(server.Commands(), ::testing::Contains("DELE " + name));
    }
}

// A server slower than the socket buffers are large (64 KiB/s: the 600 000 bytes take
// 9.2 s, the writes a few milliseconds): the test lasts until the server confirms, and
// the delete comes only once it has stored the whole file. With a limit of 30 s that
// is a complete test at the server's own rate; with 5 s the limit passes while the
// server still takes the file, a time-limited test without a box, and the closing
// allowance gives the server the time to finish before the delete.
TEST_F(MeasureUploadCurlTest, AServerSlowerThanItsBuffersIsWaitedFor) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    if (servers.ftpSlowerPort == 0) {
        GTEST_SKIP() << "no slower FTP port";
    }
    const double rate = TestServers::kSlowerFtpBytesPerSecond / 1000.0;
    struct Case {
        int32_t limit;
        double lowestKBps, highestKBps;
        std::chrono::milliseconds longest;
    };
    const Case cases[] = {
        {30, rate * 0.98, rate * 1.02, 11000ms},
        {5, rate * 0.95, 600 / 5.0, 11000ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        UseServers(servers, servers.ftpSlowerPort);
        settings.MaxTestTime = c.limit;
        notifier.events.clear();
        const TransferResult result = Measure();
        EXPECT_TRUE(notifier.events.empty());
        EXPECT_GE(result.KBps, c.lowestKBps);
        EXPECT_LE(result.KBps, c.highestKBps);
        EXPECT_LT(took, c.longest);
        EXPECT_EQ(StoresLogged(root / name, 600000), c.limit == 30 ? 1 : 2);
        EXPECT_FALSE(fs::exists(root / name));
        // The countdown went on while the server took its time.
        EXPECT_LE(view.timeLeft.back(), c.limit == 30 ? 21 : 0);
    }
}

TEST_F(MeasureUploadCurlTest, DataConnectionClosedEarlyWarns) {
    FaultServer server(Fault::FtpDataClosedEarly);
    settings.FTPPort = server.Port();
    MakeLocalFile(4000000);
    Measure();
    ASSERT_EQ(notifier.events.size(), 2u);
    EXPECT_EQ(notifier.events[0], "beep:exclamation");
    // The system's words on the broken connection, which depend on the moment.
    EXPECT_THAT(notifier.events[1], ::testing::StartsWith(kIncomplete + "\ndetail:Send failure: "));
    EXPECT_LT(took, 2000ms);
}

// Several stores log in at once and ask for their files at once: on a server that
// greets every connection a second late, four stores cost about one second of
// logins, not four (the deletes go over connections already logged in).
TEST_F(MeasureUploadCurlTest, SeveralStoresLogInAtOnce) {
    FaultServer server(Fault::FtpGreetsLate);
    settings.FTPPort = server.Port();
    settings.Connections = 4;
    MakeLocalFile(100000);
    Measure();
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    const auto commands = server.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "USER tester"), 4);
    EXPECT_LT(took, 3 * FaultServer::kPauseMs * 1ms);
}

}  // namespace
}  // namespace quindle
