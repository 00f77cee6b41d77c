// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// FetchContentLength against nginx on loopback and the fault fixtures.

#include "adapters/curl/content_length.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "tests/adapters/curl/scoped_env.h"
#include "tests/support/fault_server.h"
#include "tests/support/test_servers.h"

namespace quindle {
namespace {

using namespace std::chrono_literals;
using test::Fault;
using test::FaultServer;

constexpr auto kTimeout = 5000ms;

std::optional<uint64_t> Fetch(const std::string& url, std::chrono::milliseconds timeout = kTimeout,
                              std::stop_token abandon = {}) {
    return FetchContentLength(url, timeout, std::move(abandon));
}

// Only a 2xx answer with a Content-Length gives a size; redirects count as far as the
// download would follow them.
TEST(ContentLengthTest, GivesTheSizeOfAFileAndNothingForAnAnswerWithoutOne) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    test::ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    const struct {
        std::string url;
        std::optional<uint64_t> size;
    } cases[] = {
        {servers.Http("/files/1m.bin"), 1000000},
        {servers.Http("/files/600k.bin"), 600000},
        {servers.Https("/files/1m.bin"), 1000000},
        {servers.Http("/redirect"), 1000000},
        {servers.Http("/empty"), 0},
        {servers.Http("/missing"), std::nullopt},
        {servers.Http("/error"), std::nullopt},
        {servers.Http("/redirect-ftp"), std::nullopt},
        {servers.Http("/redirect-loop"), std::nullopt},
        {"ftp://127.0.0.1:" + std::to_string(servers.ftpPort) + "/", std::nullopt},
        {"http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fetch(c.url), c.size) << c.url;
    }
}

// The request is a HEAD made as the download makes its GET, for the address as typed.
TEST(ContentLengthTest, AsksWithAHeadAsTheDownloadAsks) {
    FaultServer server(Fault::HeadersThenStall);
    const std::string port = std::to_string(server.Port());
    EXPECT_EQ(Fetch("  http://127.0.0.1:" + port + "/a b.bin "), FaultServer::kBodyBytes);
    const auto lines = server.Commands();
    for (const char* line : {"HEAD /a%20b.bin HTTP/1.1", "User-Agent: TestApp",
                             "Cache-Control: no-cache", "Pragma: no-cache"}) {
        EXPECT_THAT(lines, ::testing::Contains(line)) << line;
    }
}

TEST(ContentLengthTest, AChunkedAnswerHasNoSize) {
    FaultServer server(Fault::GzipTransferCoded);
    EXPECT_EQ(Fetch(server.HttpUrl()), std::nullopt);
}

// A server that never answers: the request ends at its time limit, or when abandoned
// long before it. The bound only keeps a wait that never ends from hanging the suite.
TEST(ContentLengthTest, ASilentServerEndsAtTheTimeLimitOrWhenAbandoned) {
    FaultServer server(Fault::Silent);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Fetch(server.HttpUrl(), 200ms), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

    std::stop_source abandon;
    std::jthread abandoner([&] {
        std::this_thread::sleep_for(100ms);
        abandon.request_stop();
    });
    const auto abandonedAt = std::chrono::steady_clock::now();
    EXPECT_EQ(Fetch(server.HttpUrl(), 60s, abandon.get_token()), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - abandonedAt, 3s);
}

}  // namespace
}  // namespace quindle
