// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// CurlInternetClient's downloads against nginx on loopback and the fault fixtures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "adapters/curl/curl_internet_client.h"
#include "tests/adapters/curl/scoped_env.h"
#include "tests/support/fault_server.h"
#include "tests/support/test_servers.h"
#include "tests/support/wait_budget.h"

namespace quindle {
namespace {

using namespace std::chrono_literals;
using test::Fault;
using test::FaultServer;
using test::MsSince;
using test::ScopedEnv;
using test::WaitBudget;

struct Body {
    uint64_t bytes = 0;
    bool endedCleanly = false;  // the last read was ok with 0 bytes
    bool failed = false;        // a read returned ok=false
    size_t largestRead = 0;
};

// Reads until the end, a failure, or a bounded number of reads; discarding, as the
// download test reads, when asked.
Body ReadAll(UrlHandle& handle, bool discarding = false) {
    Body body;
    std::array<std::byte, 4096> buffer{};
    for (int reads = 0; reads < 100000; ++reads) {
        const ReadResult read = discarding ? handle.ReadDiscarding(buffer) : handle.Read(buffer);
        if (!read.ok) {
            body.failed = true;
            return body;
        }
        if (read.bytes == 0) {
            body.endedCleanly = true;
            return body;
        }
        body.bytes += read.bytes;
        body.largestRead = std::max(body.largestRead, read.bytes);
    }
    return body;
}

class CurlDownloadTest : public ::testing::Test {
  protected:
    std::unique_ptr<InternetSession> Session() {
        return client.OpenSession("TestApp", budget.Callback());
    }
    CurlInternetClient client;
    WaitBudget budget;
};

TEST_F(CurlDownloadTest, ReadsWholeBodiesInBlocksOfAtMost4096Bytes) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    struct Case {
        const char* path;
        int64_t bytes;  // -1: an error page of nginx's, read like any body
    };
    const Case cases[] = {
        {"/files/1m.bin", 1000000},
        {"/files/600k.bin", 600000},
        {"/redirect", 1000000},
        {"/missing", -1},
        {"/error", -1},
        {"/empty", 0},
    };
    for (const bool discarding : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path);
            SCOPED_TRACE(discarding ? "discarding" : "copying");
            auto session = Session();
            ASSERT_TRUE(session);
            auto handle = session->OpenUrl(servers.Http(c.path));
            ASSERT_TRUE(handle);
            const Body body = ReadAll(*handle, discarding);
            EXPECT_TRUE(body.endedCleanly);
            EXPECT_LE(body.largestRead, 4096u);
            if (c.bytes >= 0) {
                EXPECT_EQ(body.bytes, static_cast<uint64_t>(c.bytes));
            } else {
                EXPECT_GT(body.bytes, 0u);
            }
            // The end stays the end.
            std::array<std::byte, 4096> buffer{};
            const ReadResult after = handle->Read(buffer);
            EXPECT_TRUE(after.ok);
            EXPECT_EQ(after.bytes, 0u);
        }
    }
}

TEST_F(CurlDownloadTest, ReadsAnFtpAddress) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const auto name = "download-" + std::to_string(::getpid()) + ".bin";
    const std::string path = servers.ftpRoot + "/" + name;
    std::ofstream(path, std::ios::binary) << std::string(70000, 'f');
    auto session = Session();
    auto handle = session->OpenUrl("ftp://" + servers.ftpUser + ":" + servers.ftpPassword +
                                   "@127.0.0.1:" + std::to_string(servers.ftpPort) + "/" + name);
    ASSERT_TRUE(handle);
    EXPECT_EQ(ReadAll(*handle).bytes, 70000u);
    handle.reset();
    std::filesystem::remove(path);
}

TEST_F(CurlDownloadTest, AsksForTheOriginWithTheAgentName) {
    FaultServer server(Fault::HeadersThenStall);
    auto session = Session();
    ASSERT_TRUE(session->OpenUrl(server.HttpUrl()));
    const auto lines = server.Commands();
    for (const char* line :
         {"User-Agent: TestApp", "Cache-Control: no-cache", "Pragma: no-cache"}) {
        EXPECT_THAT(lines, ::testing::Contains(line)) << line;
    }
}

TEST_F(CurlDownloadTest, GoesThroughTheProxyOfTheEnvironment) {
    FaultServer proxy(Fault::HeadersThenStall);
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
    ScopedEnv httpProxy("http_proxy", proxyUrl.c_str());
    ScopedEnv noProxy("no_proxy", nullptr);
    auto session = Session();
    ASSERT_TRUE(session->OpenUrl("http://127.0.0.1:1/file"));  // port 1: closed, never asked
    const auto lines = proxy.Commands();
    EXPECT_THAT(lines, ::testing::Contains("GET http://127.0.0.1:1/file HTTP/1.1"));
}

TEST_F(CurlDownloadTest, AddressesThatCannotBeOpenedGiveNull) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    FaultServer closesAtOnce(Fault::CloseAtOnce);
    FaultServer hugeHeaders(Fault::HugeHeaders);
    const uint16_t closedPort = test::ClosedPort();
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/file",
        "file:///etc/hostname",
        "dict://127.0.0.1:" + std::to_string(servers.httpPort) + "/",
        "gopher://127.0.0.1:" + std::to_string(servers.httpPort) + "/",
        "not a url",
        servers.Http("/redirect-ftp"),
        servers.Http("/redirect-loop"),
        closesAtOnce.HttpUrl(),
        hugeHeaders.HttpUrl(),
    };
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        auto session = Session();
        EXPECT_FALSE(session->OpenUrl(url));
    }
}

TEST_F(CurlDownloadTest, HeadersThatNeverComeGiveNullWhenTheWaitIsGivenUp) {
    for (const Fault fault : {Fault::Silent, Fault::HeadersUnfinished}) {
        SCOPED_TRACE(static_cast<int>(fault));
        FaultServer server(fault);
        WaitBudget wait(300ms);
        auto session = client.OpenSession("TestApp", wait.Callback());
        const auto started = WaitBudget::Clock::now();
        EXPECT_FALSE(session->OpenUrl(server.HttpUrl()));
        EXPECT_LT(MsSince(wait.SaidNoAt()), 100ms);
        EXPECT_LT(wait.FirstCall() - started, 100ms);
    }
}

TEST_F(CurlDownloadTest, StalledBodyEndsSoonAfterKeepWaitingSaysNo) {
    for (const Fault fault : {Fault::HeadersThenStall, Fault::PartThenStall}) {
        SCOPED_TRACE(static_cast<int>(fault));
        FaultServer server(fault);
        WaitBudget wait;
        auto session = client.OpenSession("TestApp", wait.Callback());
        auto handle = session->OpenUrl(server.HttpUrl());
        ASSERT_TRUE(handle);
        wait.GiveUpAfter(300ms);
        const Body body = ReadAll(*handle);
        EXPECT_TRUE(body.failed);
        EXPECT_LE(body.bytes, FaultServer::kPartBytes);
        EXPECT_LT(MsSince(wait.SaidNoAt()), 100ms);
        EXPECT_GE(wait.Calls(), 4);  // asked every slice, not once at the end
    }
}

TEST_F(CurlDownloadTest, BrokenBodiesFailAfterTheBytesThatCame) {
    for (const Fault fault : {Fault::PartThenReset, Fault::ShortBody}) {
        SCOPED_TRACE(static_cast<int>(fault));
        FaultServer server(fault);
        auto session = Session();
        auto handle = session->OpenUrl(server.HttpUrl());
        ASSERT_TRUE(handle);
        const Body body = ReadAll(*handle);
        EXPECT_TRUE(body.failed);
        EXPECT_LE(body.bytes, FaultServer::kPartBytes);
    }
}

TEST_F(CurlDownloadTest, DripIsHandedOverAsItComes) {
    FaultServer server(Fault::Drip);
    auto session = Session();
    auto handle = session->OpenUrl(server.HttpUrl());
    ASSERT_TRUE(handle);
    std::array<std::byte, 4096> buffer{};
    uint64_t bytes = 0;
    const auto started = WaitBudget::Clock::now();
    for (int reads = 0; reads < 1000 && MsSince(started) < 300ms; ++reads) {
        const ReadResult read = handle->Read(buffer);
        ASSERT_TRUE(read.ok);
        ASSERT_GT(read.bytes, 0u);
        bytes += read.bytes;
    }
    EXPECT_GT(bytes, 0u);
    EXPECT_LT(MsSince(started), 400ms);  // no read waits for a fuller buffer
}

TEST_F(CurlDownloadTest, AddressesTypedWithSpacesAreFetchedAsABrowserWould) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    auto session = Session();
    auto handle = session->OpenUrl(servers.Http("/files/a b/1m.bin"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(ReadAll(*handle).bytes, 1000000u);

    FaultServer server(Fault::HeadersThenStall);
    const std::string port = std::to_string(server.Port());
    ASSERT_TRUE(session->OpenUrl("  http://127.0.0.1:" + port + "/a b/c d.bin?x y#z z  "));
    EXPECT_THAT(server.Commands(), ::testing::Contains("GET /a%20b/c%20d.bin?x%20y HTTP/1.1"));
}

// The body is gzip and chunked transfer coded, 64 MB once decoded; what counts is
// what came over the wire. The server keeps the connection open after the last
// chunk, so a body whose end were not found would stall instead of ending.
TEST_F(CurlDownloadTest, TransferCodedBodiesCountTheBytesOnTheWire) {
    FaultServer server(Fault::GzipTransferCoded);
    auto session = Session();
    auto handle = session->OpenUrl(server.HttpUrl());
    ASSERT_TRUE(handle);
    const Body body = ReadAll(*handle);
    EXPECT_TRUE(body.endedCleanly);
    EXPECT_EQ(body.bytes, server.BodyBytesSent());
    EXPECT_LT(body.bytes, FaultServer::kDecodedBytes / 100);
}

// With too few descriptors allowed, curl's wait for the sockets fails (poll refuses
// more entries than the limit) and so does every wait after it: the transfer ends
// as a failed read at once instead of asking to wait until it is given up. The
// dripping body lets the first read (and the sanitizers' look at the handle's type,
// which needs a descriptor of its own) happen before the limit.
TEST_F(CurlDownloadTest, AMultiHandleErrorFailsTheReadAtOnce) {
    FaultServer server(Fault::Drip);
    auto session = Session();
    auto handle = session->OpenUrl(server.HttpUrl());
    ASSERT_TRUE(handle);
    std::array<std::byte, 4096> buffer{};
    ASSERT_TRUE(handle->Read(buffer).ok);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit tight = before;
    tight.rlim_cur = 1;
    const int callsBefore = budget.Calls();
    const auto started = WaitBudget::Clock::now();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    bool failed = false;
    for (int reads = 0; reads < 1000 && !failed; ++reads) {
        failed = !handle->Read(buffer).ok;
    }
    ::setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_TRUE(failed);
    EXPECT_LT(MsSince(started), 500ms);
    EXPECT_LE(budget.Calls() - callsBefore, 1);
}

}  // namespace
}  // namespace quindle
