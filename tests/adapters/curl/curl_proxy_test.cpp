// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Downloads and FTP stores through a real HTTP proxy (tinyproxy on loopback, whose
// log holds every request line) and through a fixture that records whole requests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "adapters/curl/curl_internet_client.h"
#include "tests/adapters/curl/scoped_env.h"
#include "tests/support/fault_server.h"
#include "tests/support/files.h"
#include "tests/support/test_servers.h"
#include "tests/support/wait_budget.h"

namespace quindle {
namespace {

using test::Fault;
using test::FaultServer;
using test::ScopedEnv;
using test::TestServers;
using test::WaitBudget;
namespace fs = std::filesystem;

uint64_t ReadToEnd(UrlHandle& handle) {
    std::array<std::byte, 4096> buffer{};
    uint64_t bytes = 0;
    for (int reads = 0; reads < 100000; ++reads) {
        const ReadResult read = handle.Read(buffer);
        if (!read.ok || read.bytes == 0) {
            break;
        }
        bytes += read.bytes;
    }
    return bytes;
}

// Stores 600 000 bytes under name, confirms and deletes; true when all of it worked.
bool StoreAndDelete(InternetSession& session, const StoreLogin& login, const std::string& name) {
    auto connection = session.ConnectStore(login);
    if (!connection) {
        return false;
    }
    auto file = connection->OpenFileForWrite(name, 0);
    if (!file) {
        return false;
    }
    std::array<std::byte, 4096> block{};
    uint64_t sent = 0;
    for (int writes = 0; writes < 100000 && sent < 600000; ++writes) {
        const WriteResult written = file->Write(std::span(block).first(
            static_cast<size_t>(std::min<uint64_t>(block.size(), 600000 - sent))));
        if (!written.ok) {
            return false;
        }
        sent += written.bytes;
    }
    const bool confirmed = file->Close();
    file.reset();
    connection->DeleteFile(name);
    return confirmed;
}

class CurlProxyTest : public ::testing::Test {
  protected:
    std::unique_ptr<InternetSession> Session() {
        return client.OpenSession("TestApp", budget.Callback());
    }
    static StoreLogin Login(const TestServers& servers) {
        return {"127.0.0.1", servers.ftpPort, servers.ftpUser, servers.ftpPassword};
    }
    static std::string Name() {
        return "proxied-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
    }
    CurlInternetClient client;
    WaitBudget budget;
};

// Both ways through the proxy the environment names: plain HTTP asked of the proxy,
// HTTPS and FTP (control and data connections) through CONNECT tunnels, and the FTP
// password never in the proxy's log. no_proxy still sends everything past it.
TEST_F(CurlProxyTest, BothWaysGoThroughARealProxy) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    if (servers.proxyPort == 0) {
        GTEST_SKIP() << "no proxy among the test servers";
    }
    const std::string proxy = servers.Proxy();
    ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    struct Case {
        const char* variable;  // the proxy is named here
        const char* noProxy;
        bool proxied;
    };
    const Case cases[] = {
        {"all_proxy", nullptr, true},
        {"ftp_proxy", nullptr, true},  // the store only; downloads go direct
        {"all_proxy", "127.0.0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " no_proxy=" + (c.noProxy ? c.noProxy : ""));
        ScopedEnv named(c.variable, proxy.c_str());
        ScopedEnv noProxy("no_proxy", c.noProxy);
        const uint64_t logBefore = fs::file_size(servers.proxyLog);
        auto session = Session();
        for (const std::string& url :
             {servers.Http("/files/1m.bin"), servers.Https("/files/1m.bin")}) {
            SCOPED_TRACE(url);
            auto handle = session->OpenUrl(url);
            ASSERT_TRUE(handle);
            EXPECT_EQ(ReadToEnd(*handle), 1000000u);
        }
        const std::string name = Name();
        EXPECT_TRUE(StoreAndDelete(*session, Login(servers), name));
        EXPECT_FALSE(fs::exists(fs::path(servers.ftpRoot) / name));
        session.reset();

        const std::string log = test::ReadText(servers.proxyLog).substr(logBefore);
        const bool downloadsProxied = c.proxied && std::string_view(c.variable) == "all_proxy";
        const std::string ftp = "CONNECT 127.0.0.1:" + std::to_string(servers.ftpPort) + " ";
        const std::string https = "CONNECT 127.0.0.1:" + std::to_string(servers.httpsPort) + " ";
        EXPECT_EQ(log.find("GET " + servers.Http("/files/1m.bin")) != std::string::npos,
                  downloadsProxied);
        EXPECT_EQ(log.find(https) != std::string::npos, downloadsProxied);
        EXPECT_EQ(log.find(ftp) != std::string::npos, c.proxied);
        if (c.proxied) {
            // The data connection went through a tunnel of its own, after the control's.
            const size_t control = log.find(ftp);
            EXPECT_NE(log.find("CONNECT 127.0.0.1:", control + ftp.size()), std::string::npos)
                << log;
        }
        EXPECT_EQ(log.find(servers.ftpPassword), std::string::npos);
        EXPECT_EQ(log.find("ftp://"), std::string::npos);
    }
}

// The whole request a proxy gets for an FTP login, headers included, as a fixture
// records it: a tunnel to the server, and neither the user nor the password.
TEST_F(CurlProxyTest, NoCredentialReachesTheProxy) {
    FaultServer proxy(Fault::HeadersThenStall);
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
    ScopedEnv named("all_proxy", proxyUrl.c_str());
    ScopedEnv noProxy("no_proxy", nullptr);
    budget.GiveUpAfter(std::chrono::milliseconds(500));
    auto session = Session();
    EXPECT_FALSE(session->ConnectStore({"127.0.0.1", 2121, "tester", "Secret-Word"}));
    session->OpenUrl("ftp://tester:Secret-Word@127.0.0.1:2121/file.bin");
    const auto lines = proxy.Commands();
    EXPECT_THAT(lines, ::testing::Contains("CONNECT 127.0.0.1:2121 HTTP/1.1"));
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("Secret-Word"), std::string::npos) << line;
        EXPECT_EQ(line.find("tester"), std::string::npos) << line;
        EXPECT_FALSE(line.starts_with("Authorization") || line.starts_with("Proxy-Authorization"))
            << line;
    }
}

}  // namespace
}  // namespace quindle
