// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Several connections on a long path: each case runs itself again inside
// scripts/delayed-link (100 Mbit/s with a real delay of 250 ms each way, the
// bandwidth × delay of 1 Gbit/s at 50 ms), with the test servers and an iperf3
// server on its far side. One connection cannot fill that path in a test's time;
// four must come near what the link carries and hold their own beside iperf3 -P 4 on
// the same path, and leave nothing on the server. Skipped where the machine permits
// no such link.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/posix/steady_tick_counter.h"
#include "core/measure.h"
#include "tests/support/child_process.h"
#include "tests/support/fakes.h"
#include "tests/support/files.h"
#include "tests/support/run_inside.h"
#include "tests/support/test_servers.h"

namespace quindle {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kRateKbit = 100000;
constexpr int kDelayMs = 250;
constexpr int kConnections = 4;
constexpr int kTimeLimit = 20;
// Full segments of 1448 payload bytes are 1514-byte frames at the bottleneck; the
// acknowledgements go the other way, through a queue of their own.
constexpr double kPayloadKbps = kRateKbit * 1448.0 / 1514;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// What iperf3 -P took in over the same path and time (kbit/s), or nothing without it.
std::optional<double> Iperf3Kbps(const test::TempDir& dir, bool download) {
    const char* host = std::getenv("QUINDLE_TEST_HOST");
    const char* port = std::getenv("QUINDLE_DELAYED_IPERF3_PORT");
    if (!host || !port) {
        return std::nullopt;
    }
    std::vector<std::string> argv = {"/usr/bin/iperf3",
                                     "-c",
                                     host,
                                     "-p",
                                     port,
                                     "-P",
                                     std::to_string(kConnections),
                                     "-t",
                                     std::to_string(kTimeLimit),
                                     "-J"};
    if (download) {
        argv.push_back("-R");
    }
    test::ChildProcess iperf3(argv, test::EnvironmentWith({}, {}), dir.File("iperf3.json"),
                              dir.File("iperf3.err"));
    if (!iperf3.Wait(std::chrono::seconds(kTimeLimit + 30))) {
        return std::nullopt;
    }
    const std::string json = test::ReadText(dir.File("iperf3.json"));
    const size_t sum = json.find("\"sum_received\"");
    const std::string key = "\"bits_per_second\":";
    const size_t rate = json.find(key, sum == std::string::npos ? json.size() : sum);
    if (rate == std::string::npos) {
        return std::nullopt;
    }
    return std::strtod(json.c_str() + rate + key.size(), nullptr) / 1000;
}

class DelayedLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.MaxKbps = 1000000;
        settings.MaxTestTime = kTimeLimit;
        settings.Connections = kConnections;
    }

    static bool Inside() { return std::getenv("QUINDLE_DELAYED_LINK") != nullptr; }

    void RunInsideTheLink() {
        test::RunThisTestThrough({QUINDLE_DELAYED_LINK_SCRIPT, "--servers", dir.File("servers"),
                                  std::to_string(kRateKbit), std::to_string(kDelayMs), "0"},
                                 dir.Path(), 240s);
    }

    // Ours beside the payload rate and iperf3's. A 500 ms round trip takes seconds to
    // open its windows, for every tool: in 20 s one connection reads under 0.4 of the
    // payload rate here, four about 0.75 (0.8 past the first second), as iperf3 -P 4
    // does.
    void ExpectNearTheLink(const char* direction, const TransferReport& report,
                           std::optional<double> iperf3) {
        const double whole = ComputeRates(report.bytes, report.microseconds).kbps;
        const double steady = report.steadyMicroseconds > 0
                                  ? ComputeRates(report.steadyBytes, report.steadyMicroseconds).kbps
                                  : 0;
        std::cout << direction << " over " << kConnections << " connections: " << whole
                  << " kbit/s, " << steady << " past the first second; iperf3 -P " << kConnections
                  << ": " << (iperf3 ? std::to_string(*iperf3) : "none") << "; payload rate "
                  << kPayloadKbps << "\n";
        EXPECT_EQ(report.shares.size(), static_cast<size_t>(kConnections));
        EXPECT_LE(steady, 1.01 * kPayloadKbps);
        // Speed is asked only where the program runs at its own speed: under the
        // sanitizers the checks on every block measure themselves.
        if (kSanitized) {
            return;
        }
        // The link is emulated by processes of its own; on a loaded machine it delivers
        // less to every tool. What the link did not give iperf3 is asked of nobody.
        const double delivered = iperf3 ? std::min(1.0, *iperf3 / (0.75 * kPayloadKbps)) : 1.0;
        EXPECT_GE(whole, 0.65 * kPayloadKbps * delivered);
        EXPECT_GE(steady, 0.7 * kPayloadKbps * delivered);
        if (iperf3) {
            EXPECT_GE(whole, 0.85 * *iperf3);
        }
    }

    MeasurementPlatform Platform() { return {client, clock, notifier}; }

    test::TempDir dir;
    TestSettingsRecord settings;
    StopRequest stop;
    CurlInternetClient client;
    SteadyTickCounter clock;
    test::RecordingView view;
    test::RecordingNotifier notifier;
};

TEST_F(DelayedLinkTest, FourDownloadConnectionsFillTheLongPath) {
    if (!Inside()) {
        RunInsideTheLink();
        return;
    }
    QUINDLE_NEED_TEST_SERVERS(servers);
    settings.DownloadFileURL = servers.Http("/files/100m.bin");
    settings.DownloadFileSize = 100000000;
    TransferReport report;
    MeasureDownload(Platform(), view, DownloadTestOf(settings), stop, &report);
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    EXPECT_EQ(report.endedBy, EndedBy::TimeLimit);
    ExpectNearTheLink("download", report, Iperf3Kbps(dir, true));
}

TEST_F(DelayedLinkTest, FourStoresFillTheLongPathAndLeaveNothing) {
    if (!Inside()) {
        RunInsideTheLink();
        return;
    }
    QUINDLE_NEED_TEST_SERVERS(servers);
    settings.FTPHost = servers.host;
    settings.FTPPort = servers.ftpPort;
    settings.FTPUser = servers.ftpUser;
    settings.FTPPass = servers.ftpPassword;
    settings.UploadSize = 200000000;  // more than a connection's share of the time
    const std::string name = "delayed-" + std::to_string(::getpid());
    TransferReport report;
    MeasureUpload(Platform(), view, UploadTestOf(settings, dir.File(name)), stop, &report);
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    EXPECT_EQ(report.endedBy, EndedBy::TimeLimit);
    ExpectNearTheLink("upload", report, Iperf3Kbps(dir, false));
    for (const std::string& stored : {name, name + "-2", name + "-3", name + "-4"}) {
        EXPECT_FALSE(fs::exists(fs::path(servers.ftpRoot) / stored)) << stored;
    }
}

}  // namespace
}  // namespace quindle
