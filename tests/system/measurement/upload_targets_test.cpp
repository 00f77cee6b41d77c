// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The upload to an Upload URL end to end: libcurl against nginx (WebDAV PUT and
// DELETE, POST) over HTTP and HTTPS, pyftpdlib with explicit TLS, and OpenSSH's sshd
// for SFTP, all on loopback: the store, the delete after it, the refusals named, and
// no password readable on the path where TLS or SSH was chosen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/posix/steady_tick_counter.h"
#include "core/measure.h"
#include "tests/adapters/curl/scoped_env.h"
#include "tests/support/fakes.h"
#include "tests/support/files.h"
#include "tests/support/recording_relay.h"
#include "tests/support/test_servers.h"

namespace quindle {
namespace {

using test::RecordingNotifier;
using test::RecordingView;
using test::TestServers;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

constexpr uint64_t kFileBytes = 600000;

class UploadTargetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.MaxKbps = 1000000;
        settings.MaxTestTime = 5;
        settings.FTPUser = "tester";
        settings.FTPPass = "secret";
        // The pid keeps runs of two build trees at once apart.
        name = std::string("quindle-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
               std::to_string(::getpid());
        std::ofstream(LocalPath(), std::ios::binary) << std::string(kFileBytes, 'u');
    }

    std::string LocalPath() const { return localDir.File(name); }
    TransferResult Measure() {
        notifier.events.clear();
        return MeasureUpload({client, clock, notifier}, view, UploadTestOf(settings, LocalPath()),
                             stop, &report);
    }
    void UseFtpLogin(const TestServers& servers) {
        settings.FTPUser = servers.ftpUser;
        settings.FTPPass = servers.ftpPassword;
    }
    // What nginx logged of the requests for that path: "PUT 201 600181" per request.
    static std::vector<std::string> Received(const TestServers& servers, const std::string& path) {
        std::ifstream log(fs::path(servers.httpRoot).parent_path() / "nginx-received.log");
        std::vector<std::string> requests;
        std::string method, uri, status, length, seconds;
        while (log >> method >> uri >> status >> length >> seconds) {
            if (uri == path) {
                requests.push_back(method + " " + status + " " + length);
            }
        }
        return requests;
    }
    // A home for SFTP whose known_hosts also holds the server's key under the port
    // given (a relay's), beside the server's own.
    std::string SftpHomeWithAlias(const TestServers& servers, uint16_t alias) const {
        const fs::path home = fs::path(localDir.File("home"));
        fs::create_directories(home / ".ssh");
        for (const char* file : {"id_rsa", "id_rsa.pub"}) {
            fs::copy_file(fs::path(servers.sftpHome) / ".ssh" / file, home / ".ssh" / file,
                          fs::copy_options::overwrite_existing);
        }
        fs::permissions(home / ".ssh" / "id_rsa", fs::perms::owner_read | fs::perms::owner_write);
        std::string known = test::ReadText(servers.sftpHome + "/.ssh/known_hosts");
        const std::string own = "[127.0.0.1]:" + std::to_string(servers.sftpPort);
        std::string aliased = known;
        aliased.replace(aliased.find(own), own.size(), "[127.0.0.1]:" + std::to_string(alias));
        test::WriteText((home / ".ssh" / "known_hosts").string(), known + aliased);
        return home.string();
    }

    test::TempDir localDir;
    std::string name;
    TestSettingsRecord settings;
    StopRequest stop;
    TransferReport report;
    CurlInternetClient client;
    SteadyTickCounter clock;
    RecordingView view;
    RecordingNotifier notifier;
};

// Each kind of server takes the whole file, confirms it, and holds nothing after.
TEST_F(UploadTargetsTest, EachKindOfServerTakesTheFileAndKeepsNothing) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const std::string ftps = "ftps://127.0.0.1:" + std::to_string(servers.ftpsPort) + "/";
    const std::string sftp =
        "sftp://127.0.0.1:" + std::to_string(servers.sftpPort) + servers.sftpRoot + "/";
    const struct {
        const char* name;
        std::string url;
        fs::path stored;  // where the server would have kept it
    } cases[] = {
        {"http put", servers.Http("/dav/"), fs::path(servers.davRoot) / "dav" / name},
        {"https put", servers.Https("/dav/"), fs::path(servers.davRoot) / "dav" / name},
        {"https put with a login", servers.Https("/dav-login/"),
         fs::path(servers.davRoot) / "dav-login" / name},
        {"http post", servers.Http("/post?" + name + "#post"), fs::path(servers.davRoot) / "post"},
        {"ftps", ftps, fs::path(servers.ftpRoot) / name},
        {"sftp", sftp, fs::path(servers.sftpRoot) / name},
    };
    const test::ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.url.starts_with("sftp") && servers.sftpPort == 0) {
            continue;  // no sshd where the servers run in a user namespace
        }
        settings.UploadURL = c.url;
        if (c.url.starts_with("ftps") || c.url.find("login") != std::string::npos) {
            UseFtpLogin(servers);
        } else if (c.url.starts_with("sftp")) {
            settings.FTPUser = servers.sftpUser;
            settings.FTPPass = "";
        }
        const test::ScopedEnv home("HOME", servers.sftpHome.c_str());
        const TransferResult result = Measure();
        EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
        EXPECT_EQ(report.bytes, kFileBytes);
        EXPECT_EQ(report.endedBy, EndedBy::Size);
        EXPECT_GT(result.kbps, 0u);
        EXPECT_FALSE(fs::exists(c.stored));
    }
    // nginx read every byte of the PUTs and the POST, and deleted the PUT files.
    const std::string put = "/dav/" + name;
    EXPECT_THAT(Received(servers, put), ::testing::Contains(HasSubstr("PUT 201 ")).Times(2));
    EXPECT_THAT(Received(servers, put), ::testing::Contains(HasSubstr("DELETE 204")).Times(2));
    const auto posts = Received(servers, "/post?" + name);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_THAT(posts[0], HasSubstr("POST 204 "));
    EXPECT_GE(std::stoull(posts[0].substr(posts[0].rfind(' ') + 1)), kFileBytes) << posts[0];
}

// What the server or the path refused is named in the box, under the test's own text.
TEST_F(UploadTargetsTest, RefusalsAreNamed) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const std::string upload = "box:plain:Unable to upload " + LocalPath() + "\ndetail:";
    const std::string connect = "box:plain:Unable to connect to 127.0.0.1\ndetail:";
    const std::string ftps = "ftps://127.0.0.1:" + std::to_string(servers.ftpsPort) + "/";
    const struct {
        const char* name;
        std::string url;
        bool trustTestCertificate;
        std::string box;
    } cases[] = {
        {"too large", servers.Http("/dav-small/"), true,
         upload + "The server refused the upload: 413 Request Entity Too Large."},
        {"delete refused", servers.Http("/dav-keep/"), true,
         "box:warning:Unable to delete " + name + " on 127.0.0.1."},
        {"https certificate not trusted", servers.Https("/dav/"), false,
         upload + "The server's certificate is not trusted: self-signed certificate."},
        {"ftps certificate not trusted", ftps, false,
         connect + "The server's certificate is not trusted: self-signed certificate."},
        {"ftp login on the ftps port", "ftp://127.0.0.1:" + std::to_string(servers.ftpsPort) + "/",
         true,
         connect + "The server refused the login: 550 SSL/TLS required on the control channel."},
        // Over plain HTTP the password is never sent as it is (Basic), only as a digest.
        {"basic login over http", servers.Http("/dav-login/"), true,
         upload + "The server refused the upload: 401 Unauthorized."},
        {"wrong password", servers.Https("/dav-login/") + "#wrong", true,
         upload + "The server refused the upload: 401 Unauthorized."},
        {"not an upload address", "gopher://127.0.0.1/", true,
         upload + "The Upload URL is not an ftp, ftps, sftp, http or https address with a host."},
    };
    UseFtpLogin(servers);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScopedEnv trust("SSL_CERT_FILE",
                                    c.trustTestCertificate ? servers.tlsCert.c_str() : nullptr);
        settings.UploadURL = c.url;
        settings.FTPPass = c.url.ends_with("#wrong") ? "wrong" : servers.ftpPassword;
        Measure();
        ASSERT_FALSE(notifier.events.empty());
        EXPECT_EQ(notifier.events.back(), c.box);
    }
    fs::remove(fs::path(servers.davRoot) / "dav-keep" / name);
}

// An SSH server is logged in to only when its host key is the one known for it.
TEST_F(UploadTargetsTest, AnSftpServerWhoseKeyIsNotKnownIsRefused) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    if (servers.sftpPort == 0) {
        GTEST_SKIP() << "no sshd where the servers run in a user namespace";
    }
    const std::string home = SftpHomeWithAlias(servers, 1);  // known under another port
    test::WriteText(home + "/.ssh/known_hosts", "");
    const test::ScopedEnv useHome("HOME", home.c_str());
    settings.UploadURL =
        "sftp://127.0.0.1:" + std::to_string(servers.sftpPort) + servers.sftpRoot + "/";
    settings.FTPUser = servers.sftpUser;
    Measure();
    ASSERT_FALSE(notifier.events.empty());
    EXPECT_THAT(
        notifier.events.back(),
        HasSubstr("Unable to connect to 127.0.0.1\ndetail:The server's host key is not in"));
    EXPECT_FALSE(fs::exists(fs::path(servers.sftpRoot) / name));
}

// An SSH file that is no regular file (a FIFO someone made) would have the SSH library
// wait on it without end, deaf to Stop and signals: it is refused at once, by name.
TEST_F(UploadTargetsTest, AnSshFileThatIsNoRegularFileIsRefused) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    if (servers.sftpPort == 0) {
        GTEST_SKIP() << "no sshd where the servers run in a user namespace";
    }
    for (const char* name : {"known_hosts", "id_rsa"}) {
        SCOPED_TRACE(name);
        const std::string home = SftpHomeWithAlias(servers, 1);
        const std::string file = home + "/.ssh/" + name;
        fs::remove(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        const test::ScopedEnv useHome("HOME", home.c_str());
        settings.UploadURL =
            "sftp://127.0.0.1:" + std::to_string(servers.sftpPort) + servers.sftpRoot + "/";
        settings.FTPUser = servers.sftpUser;
        const auto started = std::chrono::steady_clock::now();
        Measure();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_EQ(notifier.events, std::vector<std::string>{
                                       "box:plain:Unable to connect to 127.0.0.1\ndetail:~/.ssh/" +
                                       std::string(name) + " is not a regular file."});
        fs::remove(file);
    }
}

// Someone reading the path sees the password of plain FTP, and never that of FTPS,
// HTTPS or SFTP.
TEST_F(UploadTargetsTest, NoPasswordCanBeReadOnThePathOfTlsOrSsh) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const test::ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    const struct {
        const char* scheme;
        uint16_t port;
        bool readable;
    } cases[] = {
        {"ftp", servers.ftpPort, true},
        {"ftps", servers.ftpsPort, false},
        {"https", servers.httpsPort, false},
        {"sftp", servers.sftpPort, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        if (c.port == 0) {
            continue;
        }
        const test::RecordingRelay relay(c.port);
        ASSERT_NE(relay.Port(), 0);
        const std::string host = "127.0.0.1:" + std::to_string(relay.Port());
        const std::string scheme = c.scheme;
        UseFtpLogin(servers);
        std::string home = servers.sftpHome;
        if (scheme == "sftp") {
            settings.FTPUser = servers.sftpUser;
            home = SftpHomeWithAlias(servers, relay.Port());
        }
        const test::ScopedEnv useHome("HOME", home.c_str());
        const std::string password = settings.FTPPass;
        settings.UploadURL = scheme + "://" + host +
                             (scheme == "sftp" ? servers.sftpRoot + "/" : std::string("/")) +
                             (scheme == "https" ? "dav/" : "");
        Measure();
        EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
        EXPECT_EQ(relay.Seen().find(password) != std::string::npos, c.readable);
    }
}

// A Stop in the middle of a PUT ends it at once; the server keeps nothing of it.
TEST_F(UploadTargetsTest, AStoppedPutLeavesNothingOnTheServer) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    settings.UploadURL = servers.Http("/dav/");
    settings.UploadSize = 900'000'000;
    view.onPump = [&] {
        if (view.pumps == 20) {
            stop.Request();
        }
    };
    Measure();
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    EXPECT_EQ(report.endedBy, EndedBy::Stop);
    EXPECT_LT(report.bytes, 900'000'000u);
    EXPECT_FALSE(fs::exists(fs::path(servers.davRoot) / "dav" / name));
}

// Several connections store at once, each its own file, and every one is deleted:
// over plain FTP (one login each) and by PUT.
TEST_F(UploadTargetsTest, SeveralConnectionsStoreAtOnceAndLeaveNothing) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    constexpr int32_t kConnections = 3;
    settings.Connections = kConnections;
    const std::vector<std::string> names = {name, name + "-2", name + "-3"};
    for (const bool overHttp : {false, true}) {
        SCOPED_TRACE(overHttp ? "http put" : "ftp");
        settings.FTPHost = "127.0.0.1";
        settings.FTPPort = servers.ftpPort;
        UseFtpLogin(servers);
        settings.UploadURL = overHttp ? servers.Http("/dav/") : "";
        Measure();
        EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
        EXPECT_EQ(report.bytes, kConnections * kFileBytes);
        ASSERT_EQ(report.shares.size(), 3u);
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(report.shares[i].bytes, kFileBytes);
            const fs::path root =
                overHttp ? fs::path(servers.davRoot) / "dav" : fs::path(servers.ftpRoot);
            EXPECT_FALSE(fs::exists(root / names[i])) << names[i];
            if (overHttp) {
                EXPECT_THAT(Received(servers, "/dav/" + names[i]),
                            ::testing::ElementsAre(HasSubstr("PUT 201 "), HasSubstr("DELETE 204")));
            }
        }
    }
}

// Left to choose, the upload adds a store after its first interval (and more while
// each raises the total; how many more depends on how the one-threaded FTP server keeps
// up beside the rest of the suite); every file is deleted after.
TEST_F(UploadTargetsTest, AutomaticConnectionsGrowAndEveryFileIsDeleted) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    settings.Connections = 0;
    settings.FTPHost = "127.0.0.1";
    settings.FTPPort = servers.ftpSlowPort;
    settings.UploadSize = 100'000'000;
    settings.MaxTestTime = 3;
    UseFtpLogin(servers);
    Measure();
    EXPECT_TRUE(notifier.events.empty()) << ::testing::PrintToString(notifier.events);
    EXPECT_EQ(report.endedBy, EndedBy::TimeLimit);
    EXPECT_GE(report.shares.size(), 2u);
    for (size_t i = 0; i < report.shares.size(); ++i) {
        const std::string stored = i == 0 ? name : name + "-" + std::to_string(i + 1);
        EXPECT_FALSE(fs::exists(fs::path(servers.ftpRoot) / stored)) << stored;
    }
}

}  // namespace
}  // namespace quindle
