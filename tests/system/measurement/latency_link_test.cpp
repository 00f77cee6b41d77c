// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Latency at rest and under load on links with a real delay, beside ping on the same
// link at the same time: each case runs itself again inside scripts/delayed-link.
// Skipped where the machine permits no such link.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/posix/steady_tick_counter.h"
#include "core/latency.h"
#include "core/load_probes.h"
#include "core/measure.h"
#include "tests/support/child_process.h"
#include "tests/support/fakes.h"
#include "tests/support/files.h"
#include "tests/support/run_inside.h"
#include "tests/support/test_servers.h"

namespace quindle {
namespace {

using namespace std::chrono_literals;

struct LatencyLink {
    const char* name;
    int rateKbit;
    int delayMs;        // each way
    int queueMs;        // 0: about one round trip at the rate
    const char* cc;     // the congestion control of both ends
    bool bloats;        // the queue fills under load: grade F
    bool compareRates;  // the rate with probes and without
};

void PrintTo(const LatencyLink& link, std::ostream* out) {
    *out << link.name;
}

constexpr int kTimeLimit = 10;

// The mean after the worst 5 % are left out. A filling queue makes the round trips
// bimodal (empty, then full), and the median of such jumps between the two humps at
// one sample more or less; the mean is what two samplings of one link share.
double TrimmedMean(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    values.resize(values.size() - values.size() / 20);
    double sum = 0;
    for (const double value : values) {
        sum += value;
    }
    return values.empty() ? 0 : sum / double(values.size());
}

// ping's round trips (ms) while it runs for seconds, every 200 ms.
class Ping {
  public:
    Ping(const test::TempDir& dir, int seconds)
        : out_(dir.File("ping.out")),
          ping_({"/usr/bin/ping", "-n", "-i", "0.2", "-w", std::to_string(seconds),
                 std::getenv("QUINDLE_TEST_HOST")},
                test::EnvironmentWith({}, {}), out_, dir.File("ping.err")) {}

    std::vector<double> RoundTrips() {
        ping_.Wait(30s);
        std::vector<double> times;
        const std::string text = test::ReadText(out_);
        const std::string key = "time=";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            times.push_back(std::strtod(text.c_str() + at + key.size(), nullptr));
        }
        return times;
    }

  private:
    std::string out_;
    test::ChildProcess ping_;
};

class LatencyLinkTest : public ::testing::TestWithParam<LatencyLink> {
  protected:
    static bool Inside() { return std::getenv("QUINDLE_DELAYED_LINK") != nullptr; }

    void RunInsideTheLink() {
        const LatencyLink& link = GetParam();
        std::vector<std::string> command = {QUINDLE_DELAYED_LINK_SCRIPT, "--servers",
                                            dir.File("servers"), "--cc", link.cc};
        if (link.queueMs > 0) {
            command.insert(command.end(), {"--queue-ms", std::to_string(link.queueMs)});
        }
        command.insert(command.end(),
                       {std::to_string(link.rateKbit), std::to_string(link.delayMs), "0"});
        test::RunThisTestThrough(command, dir.Path(), 180s);
    }

    // One download of the link's whole time limit; probed where probeAddress is set.
    TransferReport Download(const test::TestServers& servers, const std::string& probeAddress) {
        TransferReport report;
        MeasureDownload(
            {client, clock, notifier}, view,
            {servers.Http("/files/100m.bin"), 100000000, {1000000, kTimeLimit}, 1, probeAddress},
            stop, &report);
        return report;
    }

    test::TempDir dir;
    StopRequest stop;
    CurlInternetClient client;
    SteadyTickCounter clock;
    test::RecordingView view;
    test::RecordingNotifier notifier;
};

// At rest our probes agree with ping (and with the link's own delay); under the
// download's load they agree with ping taken at the same time, within 15 %, and a
// bloated buffer grades F. The probes take nothing that shows in the rate.
TEST_P(LatencyLinkTest, ProbesAgreeWithPingAtRestAndUnderLoad) {
    if (!Inside()) {
        RunInsideTheLink();
        return;
    }
    QUINDLE_NEED_TEST_SERVERS(servers);
    const LatencyLink& link = GetParam();
    const std::string address = servers.Http("/files/100m.bin");

    Ping pingAtRest(dir, 2);
    const auto idle = SummarizeIdle(ProbeAtRest(client, clock, address, stop, [] {}));
    const std::vector<double> restingPings = pingAtRest.RoundTrips();
    ASSERT_TRUE(idle);
    ASSERT_FALSE(restingPings.empty());

    Ping pingUnderLoad(dir, kTimeLimit);
    const TransferReport probed = Download(servers, address);
    const std::vector<double> loadedPings = pingUnderLoad.RoundTrips();
    const auto loaded = SummarizeLoaded(probed.load, idle->medianMs);
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(loadedPings.empty());

    const double pingIdle = TrimmedMedian(restingPings);
    const double oursLoaded = TrimmedMean(AnsweredMs(probed.load.probes));
    const double pingLoaded = TrimmedMean(loadedPings);
    ASSERT_TRUE(idle->medianMs && loaded->medianMs && loaded->increaseMs);
    std::cout << link.name << ": at rest ours " << *idle->medianMs << " ms, ping " << pingIdle
              << " ms (medians); under load ours " << oursLoaded << " ms (" << loaded->answered
              << " answers, median " << *loaded->medianMs << ", grade " << loaded->grade
              << "), ping " << pingLoaded << " ms (means)\n";
    if (link.delayMs >= 10) {  // below that the emulation's own millisecond shows
        EXPECT_NEAR(*idle->medianMs, 2.0 * link.delayMs, 0.1 * 2 * link.delayMs);
    }
    EXPECT_NEAR(*idle->medianMs, pingIdle, 0.1 * pingIdle + 1);
    EXPECT_NEAR(oursLoaded, pingLoaded, 0.15 * pingLoaded + 1);
    EXPECT_EQ(idle->answered, idle->sent);
    if (link.bloats) {
        EXPECT_EQ(loaded->grade, "F");
    } else if (link.queueMs > 0) {
        EXPECT_LE(*loaded->increaseMs, 1.15 * link.queueMs + 1);
    }
    if (link.compareRates) {
        const TransferReport plain = Download(servers, "");
        const double withProbes = ComputeRates(probed.bytes, probed.microseconds).kbps;
        const double without = ComputeRates(plain.bytes, plain.microseconds).kbps;
        std::cout << "rate with probes " << withProbes << " kbit/s, without " << without << "\n";
        EXPECT_NEAR(withProbes / without, 1.0, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, LatencyLinkTest,
                         ::testing::Values(
                             // 4 Mbit/s with a one-second buffer that reno fills: bufferbloat.
                             LatencyLink{"bloated", 4000, 5, 1000, "reno", true, true},
                             // 50 Mbit/s with a 20 ms buffer, filled: the latency
                             // rises by about that.
                             LatencyLink{"shallow", 50000, 1, 20, "reno", false, false},
                             // 100 Mbit/s, 25 ms each way, a buffer of one round trip.
                             LatencyLink{"long", 100000, 25, 0, "bbr", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quindle
