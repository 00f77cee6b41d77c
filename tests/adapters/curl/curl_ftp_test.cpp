// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// CurlInternetClient's FTP stores and deletes against pyftpdlib on loopback and the
// fault fixtures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "adapters/curl/curl_internet_client.h"
#include "tests/support/fault_server.h"
#include "tests/support/test_servers.h"
#include "tests/support/wait_budget.h"

namespace quindle {
namespace {

using namespace std::chrono_literals;
using test::Fault;
using test::FaultServer;
using test::MsSince;
using test::TestServers;
using test::WaitBudget;
namespace fs = std::filesystem;

struct Sent {
    uint64_t bytes = 0;
    bool failed = false;
};

// Writes total bytes in blocks of 4096, carrying on with what a write did not take.
Sent SendBytes(RemoteFile& file, uint64_t total) {
    std::array<std::byte, 4096> block{};
    Sent sent;
    for (int writes = 0; writes < 1000000 && sent.bytes < total; ++writes) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), total - sent.bytes));
        const WriteResult written = file.Write(std::span(block).first(n));
        if (!written.ok) {
            sent.failed = true;
            break;
        }
        sent.bytes += written.bytes;
    }
    return sent;
}

std::string UniqueName() {
    return std::string("quindle-") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
           std::to_string(::getpid()) + ".bin";
}

class CurlFtpTest : public ::testing::Test {
  protected:
    std::unique_ptr<InternetSession> Session() {
        return client.OpenSession("TestApp", budget.Callback());
    }
    static StoreLogin Login(const TestServers& servers, uint16_t port) {
        return {"127.0.0.1", port, servers.ftpUser, servers.ftpPassword};
    }
    static StoreLogin FixtureLogin(const FaultServer& server) {
        return {"127.0.0.1", server.Port(), "tester", "secret"};
    }
    CurlInternetClient client;
    WaitBudget budget;
};

TEST_F(CurlFtpTest, StoresIntoTheRightDirectoryAndDeletesAgain) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const std::string name = UniqueName();
    const fs::path root = servers.ftpRoot;
    const fs::path present = root / ("dir-" + name);
    fs::create_directories(present);
    struct Case {
        std::string dir;    // "" for no change
        fs::path expected;  // where the file lands
        bool existedBefore;
    };
    const Case cases[] = {
        {"", root, false},
        {present.filename().string(), present, false},
        {present.string().substr(root.string().size()), present, false},  // absolute on the server
        {"missing-" + name, root, false},
        {"", root, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("dir '" + c.dir + "'");
        if (c.existedBefore) {
            std::ofstream(c.expected / name) << "an older file of the same name";
        }
        auto session = Session();
        auto connection = session->ConnectStore(Login(servers, servers.ftpPort));
        ASSERT_TRUE(connection);
        if (!c.dir.empty()) {
            connection->SetCurrentDirectory(c.dir);
        }
        auto file = connection->OpenFileForWrite(name, 0);
        ASSERT_TRUE(file);
        const Sent sent = SendBytes(*file, 600000);
        EXPECT_FALSE(sent.failed);
        EXPECT_EQ(sent.bytes, 600000u);
        EXPECT_TRUE(file->Close());
        file.reset();
        EXPECT_EQ(fs::file_size(c.expected / name), 600000u);
        connection->DeleteFile(name);
        EXPECT_FALSE(fs::exists(c.expected / name));
    }
    fs::remove_all(present);
}

TEST_F(CurlFtpTest, AbandonedStoreIsStillDeleted) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const std::string name = UniqueName();
    const fs::path dir = fs::path(servers.ftpRoot) / ("dir-" + name);
    fs::create_directories(dir);
    for (const uint16_t port : {servers.ftpPort, servers.ftpSlowPort}) {
        SCOPED_TRACE(port);
        auto session = Session();
        auto connection = session->ConnectStore(Login(servers, port));
        ASSERT_TRUE(connection);
        connection->SetCurrentDirectory(dir.filename().string());
        auto file = connection->OpenFileForWrite(name, 0);
        ASSERT_TRUE(file);
        EXPECT_FALSE(SendBytes(*file, 300000).failed);
        const auto abandoned = WaitBudget::Clock::now();
        file.reset();
        EXPECT_LT(MsSince(abandoned), 100ms);  // at once, not after the buffers drain
        budget.GiveUpAfter(3000ms);
        connection->DeleteFile(name);
        EXPECT_FALSE(fs::exists(dir / name));
    }
    fs::remove_all(dir);
}

TEST_F(CurlFtpTest, RefusedLoginsGiveNull) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    FaultServer refuses(Fault::FtpLoginRefused);
    FaultServer noGreeting(Fault::Silent);
    FaultServer silentAfterLogin(Fault::FtpSilentAfterLogin);
    const uint16_t closedPort = test::ClosedPort();
    StoreLogin wrongPassword = Login(servers, servers.ftpPort);
    wrongPassword.password = "not-" + wrongPassword.password;
    const StoreLogin cases[] = {
        wrongPassword,
        FixtureLogin(refuses),
        FixtureLogin(noGreeting),
        FixtureLogin(silentAfterLogin),
        {"127.0.0.1", closedPort, "tester", "secret"},
        {"127.0.0.1", 0, "tester", "secret"},
    };
    for (const auto& login : cases) {
        SCOPED_TRACE(login.port);
        budget.GiveUpAfter(1000ms);
        ::testing::internal::CaptureStderr();
        auto session = Session();
        EXPECT_FALSE(session->ConnectStore(login));
        session.reset();
        const std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(output.find(login.password), std::string::npos);
    }
}

TEST_F(CurlFtpTest, HostsThatWouldChangeTheUrlAreNotContacted) {
    for (const char* host : {"127.0.0.1/x", "u@127.0.0.1", "127.0.0.1:21", "a\r\nQUIT", ""}) {
        SCOPED_TRACE(host);
        auto session = Session();
        EXPECT_FALSE(session->ConnectStore({host, 21, "tester", "secret"}));
        EXPECT_EQ(budget.Calls(), 0);
    }
}

TEST_F(CurlFtpTest, RefusedStoreGivesNullAndTheConnectionGoesOn) {
    for (const Fault fault : {Fault::FtpStoreRefused, Fault::FtpPassiveNeverOpen}) {
        SCOPED_TRACE(static_cast<int>(fault));
        FaultServer server(fault);
        auto session = Session();
        auto connection = session->ConnectStore(FixtureLogin(server));
        ASSERT_TRUE(connection);
        EXPECT_FALSE(connection->OpenFileForWrite("refused.bin", 0));
        connection->DeleteFile("refused.bin");
        EXPECT_THAT(server.Commands(), ::testing::Contains("DELE refused.bin"));
    }
}

TEST_F(CurlFtpTest, MissingDirectoryStoresInTheLoginDirectory) {
    FaultServer server(Fault::FtpCwdMissing);
    auto session = Session();
    auto connection = session->ConnectStore(FixtureLogin(server));
    ASSERT_TRUE(connection);
    connection->SetCurrentDirectory("missing");
    auto file = connection->OpenFileForWrite("a b.bin", 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(SendBytes(*file, 10000).bytes, 10000u);
    EXPECT_TRUE(file->Close());
    file.reset();
    connection->DeleteFile("a b.bin");
    const auto commands = server.Commands();
    EXPECT_THAT(commands, ::testing::Contains("CWD missing"));
    EXPECT_THAT(commands, ::testing::Contains("STOR a b.bin"));
    EXPECT_THAT(commands, ::testing::Contains("CWD /home"));  // the PWD reply, for the delete
    EXPECT_THAT(commands, ::testing::Contains("DELE a b.bin"));
    EXPECT_EQ(server.BytesStored(), 10000u);
}

TEST_F(CurlFtpTest, NoDirectoryChangeWithoutADirectory) {
    FaultServer server(Fault::FtpWorking);
    auto session = Session();
    auto connection = session->ConnectStore(FixtureLogin(server));
    ASSERT_TRUE(connection);
    auto file = connection->OpenFileForWrite("plain.bin", 0);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Close());
    const auto commands = server.Commands();
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const std::string& c) { return c.starts_with("CWD"); }),
              0);
}

TEST_F(CurlFtpTest, NamesThatWouldEndTheCommandAreRefused) {
    FaultServer server(Fault::FtpWorking);
    auto session = Session();
    auto connection = session->ConnectStore(FixtureLogin(server));
    ASSERT_TRUE(connection);
    EXPECT_FALSE(connection->OpenFileForWrite("x\r\nDELE important", 0));
    connection->DeleteFile("x\r\nDELE important");
    connection->SetCurrentDirectory("d\r\nDELE important");
    EXPECT_TRUE(connection->OpenFileForWrite("ok.bin", 0));
    for (const auto& command : server.Commands()) {
        EXPECT_FALSE(command.starts_with("DELE")) << command;
        EXPECT_FALSE(command.starts_with("CWD")) << command;
    }
}

TEST_F(CurlFtpTest, StoreEndedByTheServerFails) {
    for (const Fault fault : {Fault::FtpDataClosedEarly, Fault::FtpDiskFull}) {
        SCOPED_TRACE(static_cast<int>(fault));
        FaultServer server(fault);
        auto session = Session();
        auto connection = session->ConnectStore(FixtureLogin(server));
        ASSERT_TRUE(connection);
        auto file = connection->OpenFileForWrite("early.bin", 0);
        ASSERT_TRUE(file);
        const Sent sent = SendBytes(*file, 4000000);
        EXPECT_TRUE(sent.failed || !file->Close());
    }
}

TEST_F(CurlFtpTest, ServerThatNeverAnswersQuitDoesNotHoldTheSession) {
    FaultServer server(Fault::FtpNoQuitReply);
    auto session = Session();
    auto connection = session->ConnectStore(FixtureLogin(server));
    ASSERT_TRUE(connection);
    auto file = connection->OpenFileForWrite("quit.bin", 0);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Close());
    file.reset();
    connection->DeleteFile("quit.bin");
    const auto started = WaitBudget::Clock::now();
    connection.reset();
    session.reset();
    EXPECT_LT(MsSince(started), 1000ms);
}

TEST_F(CurlFtpTest, RefusedDeleteReturns) {
    FaultServer server(Fault::FtpDeleteRefused);
    auto session = Session();
    auto connection = session->ConnectStore(FixtureLogin(server));
    ASSERT_TRUE(connection);
    const auto started = WaitBudget::Clock::now();
    connection->DeleteFile("kept.bin");
    connection.reset();
    session.reset();
    EXPECT_LT(MsSince(started), 1000ms);
    EXPECT_THAT(server.Commands(), ::testing::Contains("DELE kept.bin"));
}

TEST_F(CurlFtpTest, UnconfirmedCloseEndsWhenTheWaitIsGivenUp) {
    FaultServer server(Fault::FtpSilentAfterLogin);
    auto session = Session();
    budget.GiveUpAfter(300ms);
    const auto started = WaitBudget::Clock::now();
    EXPECT_FALSE(session->ConnectStore(FixtureLogin(server)));
    session.reset();
    EXPECT_LT(MsSince(started), 1000ms);
    EXPECT_LT(MsSince(budget.SaidNoAt()), 100ms);
}

}  // namespace
}  // namespace quindle
