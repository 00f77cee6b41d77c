// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Latency probes over libcurl against the loopback servers and the fault fixtures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "adapters/curl/curl_internet_client.h"
#include "tests/adapters/curl/scoped_env.h"
#include "tests/support/fault_server.h"
#include "tests/support/files.h"
#include "tests/support/test_servers.h"

namespace quindle {
namespace {

using test::Fault;
using test::FaultServer;

class CurlProbeTest : public ::testing::Test {
  protected:
    // The probe's end, driven as a session with no transfers drives it; bounded.
    LatencyProbe::State Probe(const std::string& address) {
        auto session = client.OpenSession("Quindle", [] { return true; });
        EXPECT_TRUE(session);
        auto probe = session->StartProbe(address);
        EXPECT_TRUE(probe) << address;
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(LatencyProbe::kProbeTimeoutMs + 2000);
        while (probe && !probe->Now().done && std::chrono::steady_clock::now() < deadline) {
            session->AwaitNetwork();
        }
        return probe ? probe->Now() : LatencyProbe::State{};
    }

    CurlInternetClient client;
};

// An HTTP address is probed with a HEAD request on a new connection, an FTP or
// SSH server by the connection alone; on loopback either answers within milliseconds.
TEST_F(CurlProbeTest, ServersAnswerOnANewConnection) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    test::ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    for (const std::string& address :
         {servers.Http("/files/1m.bin"), servers.Https("/files/1m.bin"),
          "ftp://127.0.0.1:" + std::to_string(servers.ftpPort) + "/",
          "sftp://127.0.0.1:" + std::to_string(servers.ftpPort) + "/x"}) {
        SCOPED_TRACE(address);
        const LatencyProbe::State state = Probe(address);
        EXPECT_TRUE(state.done);
        ASSERT_TRUE(state.roundTripMs);
        EXPECT_GT(*state.roundTripMs, 0);
        EXPECT_LT(*state.roundTripMs, 100);
    }
}

// A probe's HEAD says who asks, as every request of ours does, and any answer is a
// round trip: an address the server has nothing at (an upload's) is answered too, and
// so is a server too busy to serve a file.
TEST_F(CurlProbeTest, TheHeadSaysTheAgentAndAnyAnswerCounts) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    FaultServer busy(Fault::Busy);
    EXPECT_TRUE(Probe(busy.HttpUrl()).roundTripMs);
    const std::string query = "?probe-" + std::to_string(::getpid());
    for (const std::string path : {"/files/1m.bin", "/missing"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(Probe(servers.Http(path + query)).roundTripMs);
    }
    std::string logged;
    for (int attempt = 0; attempt < 40 && logged.empty(); ++attempt) {
        const std::string log = test::ReadText(servers.httpRoot + "/../nginx-access.log");
        const size_t at = log.find("HEAD /files/1m.bin" + query);
        if (at != std::string::npos) {
            logged = log.substr(at, log.find('\n', at) - at);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_THAT(logged, ::testing::EndsWith("\"Quindle\""));
}

// The round trip is the answer's: a server that answers a second late is timed so,
// one that never answers, or a port nobody listens on, is a lost probe.
TEST_F(CurlProbeTest, LateAnswersAreTimedAndMissingOnesLost) {
    FaultServer late(Fault::AnswerAfterAPause);
    const LatencyProbe::State timed = Probe(late.HttpUrl());
    ASSERT_TRUE(timed.roundTripMs);
    EXPECT_GE(*timed.roundTripMs, FaultServer::kPauseMs);

    FaultServer silent(Fault::Silent);
    const LatencyProbe::State lost = Probe(silent.HttpUrl());
    EXPECT_TRUE(lost.done);
    EXPECT_FALSE(lost.roundTripMs);

    const LatencyProbe::State refused =
        Probe("ftp://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/");
    EXPECT_TRUE(refused.done);
    EXPECT_FALSE(refused.roundTripMs);
}

}  // namespace
}  // namespace quindle
