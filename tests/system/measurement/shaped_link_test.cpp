// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Accuracy on a real bottleneck: each case runs itself again inside scripts/shaped-link,
// a network namespace of its own whose loopback is shaped to a known rate and queue,
// with the test servers started in there. Skipped where the machine permits neither
// namespaces nor traffic control.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/posix/steady_tick_counter.h"
#include "core/measure.h"
#include "tests/support/fakes.h"
#include "tests/support/files.h"
#include "tests/support/run_inside.h"
#include "tests/support/test_servers.h"

namespace quindle {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Link {
    int rateKbit;
    int queueMs;
    double tolerance;  // how far from the payload rate ours may be
    std::string Name() const {
        return std::to_string(rateKbit) + "kbit/" + std::to_string(queueMs) + "ms";
    }
    // The rate TCP payload crosses at: full segments of 1448 payload bytes are 1514
    // bytes on the shaped loopback (Ethernet, IP, TCP with timestamps), and the
    // other direction's ACKs (66 bytes) share the same queue: between one ACK per two
    // segments and (with stretched ACKs on a faster link) next to none.
    double LowestPayloadRate() const {
        return HighestPayloadRate() * (2 * 1514.0) / (2 * 1514 + 66);
    }
    double HighestPayloadRate() const { return rateKbit * 1000.0 / 8 * 1448 / 1514; }
    // Ours must be within the tolerance of that range.
    void ExpectPayloadRate(double ours) const {
        EXPECT_GE(ours, LowestPayloadRate() * (1 - tolerance));
        EXPECT_LE(ours, HighestPayloadRate() * (1 + tolerance));
    }
};

void PrintTo(const Link& link, std::ostream* out) {
    *out << link.Name();
}

constexpr int kTimeLimit = 5;

class ShapedLinkTest : public ::testing::TestWithParam<Link> {
  protected:
    void SetUp() override {
        settings.MaxKbps = 1000000;
        settings.MaxTestTime = kTimeLimit;
    }

    static bool Inside() { return std::getenv("QUINDLE_SHAPED_LINK") != nullptr; }

    // Runs this test again inside the shaped link and passes its verdict on, or skips.
    void RunInsideTheLink() {
        test::RunThisTestThrough(
            {QUINDLE_SHAPED_LINK_SCRIPT, "--servers", dir.File("servers"),
             std::to_string(GetParam().rateKbit), std::to_string(GetParam().queueMs)},
            dir.Path(), 90s);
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

// The server's own account of a store: the bytes it received and how long its data
// connection lasted, from its log (written once the connection has closed).
std::optional<double> ServerBytesPerSecond(const test::TestServers& servers,
                                           const std::string& name) {
    const std::string store = "/" + name + " completed=";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ifstream log(fs::path(servers.ftpRoot).parent_path() / "ftp.log");
        for (std::string text; std::getline(log, text);) {
            const size_t bytes = text.find(" bytes=");
            const size_t seconds = text.find(" seconds=");
            if (text.find("STOR ") != std::string::npos && text.find(store) != std::string::npos &&
                bytes != std::string::npos && seconds != std::string::npos) {
                return std::stod(text.substr(bytes + 7)) / std::stod(text.substr(seconds + 9));
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

// Cut short by the time limit with about a queue's worth of data still on its way:
// what counts is what crossed, not what left our socket.
TEST_P(ShapedLinkTest, TimeLimitedUploadCountsWhatCrossed) {
    if (!Inside()) {
        RunInsideTheLink();
        return;
    }
    QUINDLE_NEED_TEST_SERVERS(servers);
    const Link link = GetParam();
    settings.FTPHost = "127.0.0.1";
    settings.FTPPort = servers.ftpPort;
    settings.FTPUser = servers.ftpUser;
    settings.FTPPass = servers.ftpPassword;
    const std::string name = "shaped-" + std::to_string(::getpid()) + ".bin";
    const std::string local = dir.File(name);
    std::ofstream(local).close();
    // Twice what the link carries in the time limit.
    fs::resize_file(local, static_cast<uintmax_t>(link.rateKbit) * 1000 / 8 * kTimeLimit * 2);

    const TransferResult result =
        MeasureUpload(Platform(), view, UploadTestOf(settings, local), stop);
    const double ours = result.kbps * 1000.0 / 8;
    const auto server = ServerBytesPerSecond(servers, name);
    ASSERT_TRUE(server);
    std::cout << "upload " << link.Name() << ": ours " << ours / 1000
              << " KB/s, the server's count " << *server / 1000 << " KB/s\n";
    EXPECT_TRUE(notifier.events.empty());
    link.ExpectPayloadRate(ours);
    // The server's count runs on while the queue drains after our end, at the rate
    // the data crosses; the ACKs that tell us come back through the same queue.
    EXPECT_NEAR(ours / *server, 1.0, 0.03);
    EXPECT_FALSE(fs::exists(fs::path(servers.ftpRoot) / name));
}

TEST_P(ShapedLinkTest, TimeLimitedDownloadCountsWhatArrived) {
    if (!Inside()) {
        RunInsideTheLink();
        return;
    }
    QUINDLE_NEED_TEST_SERVERS(servers);
    const Link link = GetParam();
    const TransferResult result = MeasureDownload(
        Platform(), view,
        {servers.Http("/files/100m.bin"), 100000000, {settings.MaxKbps, settings.MaxTestTime}},
        stop);
    const double ours = result.kbps * 1000.0 / 8;
    std::cout << "download " << link.Name() << ": ours " << ours / 1000 << " KB/s\n";
    EXPECT_TRUE(notifier.events.empty());
    link.ExpectPayloadRate(ours);
}

INSTANTIATE_TEST_SUITE_P(Links, ShapedLinkTest,
                         ::testing::Values(Link{4000, 1000, 0.02}, Link{50000, 20, 0.03}),
                         [](const auto& info) {
                             return std::to_string(info.param.rateKbit) + "kbit" +
                                    std::to_string(info.param.queueMs) + "ms";
                         });

}  // namespace
}  // namespace quindle
