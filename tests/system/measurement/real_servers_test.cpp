// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tests against the daemons people run, as Debian ships them (nginx with HTTP/2,
// Apache with mod_http2 and mod_dav, vsftpd, ProFTPD with mod_tls and mod_sftp, squid),
// each cell checked at the server: its own log says how many TCP connections it saw
// and how many bytes it moved, and its folder that nothing was left behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/posix/steady_tick_counter.h"
#include "core/measure.h"
#include "tests/adapters/curl/scoped_env.h"
#include "tests/support/child_process.h"
#include "tests/support/fakes.h"
#include "tests/support/files.h"
#include "tests/support/test_servers.h"

namespace quindle {
namespace {

using test::RecordingNotifier;
using test::RecordingView;
using test::ScopedEnv;
using test::TestServers;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

constexpr uint64_t kFileBytes = 10000000;  // /files/10m.bin
constexpr uint64_t kStoreBytes = 3000000;
// The most a socket holds in its receive buffer: this machine's tcp_rmem maximum
// (Linux's default is 6 MiB; machines raise it, to 32 MiB here).
uint64_t ReceiveBufferBytes() {
    std::ifstream limits("/proc/sys/net/ipv4/tcp_rmem");
    uint64_t least = 0;
    uint64_t initial = 0;
    uint64_t most = 0;
    return limits >> least >> initial >> most ? std::max<uint64_t>(most, 6 << 20) : 6 << 20;
}

// The server's account of one cell: the TCP connections it saw (by whatever names a
// connection in its log) and the bytes of the file it moved over them.
struct Seen {
    std::set<std::string> connections;
    uint64_t bytes = 0;
    size_t transfers = 0;  // requests or stores that moved the file
    bool operator==(const Seen&) const = default;
};

std::vector<std::vector<std::string>> FieldsOfLines(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream log(path);
    for (std::string line; std::getline(log, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) {
            fields.push_back(word);
        }
        lines.push_back(std::move(fields));
    }
    return lines;
}

// How a daemon's log names the transfers of a file, the connections and the bytes
// (the header of scripts/test-servers says what each line holds).
enum class Log { Nginx, Apache, Vsftpd, Proftpd };

Seen SeenIn(Log log, const std::string& path, const std::string& tag) {
    Seen seen;
    for (const auto& f : FieldsOfLines(path)) {
        switch (log) {
            case Log::Nginx:  // CONNECTION REQUEST PROTOCOL METHOD URI STATUS BYTES ...
                if (f.size() >= 7 && f[4].find(tag) != std::string::npos && f[3] != "DELETE") {
                    seen.connections.insert(f[0]);
                    seen.bytes += f[3] == "GET" ? std::stoull(f[6]) : 0;
                    ++seen.transfers;
                }
                break;
            case Log::Apache:  // CLIENT_PORT PORT KEEPALIVES PROTOCOL METHOD URI STATUS BYTES
                if (f.size() >= 8 && f[5].find(tag) != std::string::npos && f[4] != "DELETE") {
                    seen.connections.insert(f[0]);
                    seen.bytes += f[4] == "GET" && f[7] != "-" ? std::stoull(f[7]) : 0;
                    ++seen.transfers;
                }
                break;
            case Log::Vsftpd:  // TIME [pid P] [user] OK UPLOAD: Client "A", "PATH", BYTES bytes
                for (size_t i = 1; i + 6 < f.size(); ++i) {
                    if ((f[i + 1] == "UPLOAD:" || f[i + 1] == "DOWNLOAD:") &&
                        f[i + 4].find(tag) != std::string::npos) {
                        // The session's process, one a control connection.
                        const auto pid = std::find(f.begin(), f.end(), "[pid");
                        seen.connections.insert(pid != f.end() ? *std::next(pid) : "");
                        seen.bytes += std::stoull(f[i + 5]);
                        ++seen.transfers;
                        if (f[i] != "OK") {
                            seen.connections.insert("failed");
                        }
                    }
                }
                break;
            case Log::Proftpd:  // PID PROTOCOL ADDRESS CLIENT_PORT USER COMMAND CODE BYTES PATH
                if (f.size() >= 10 && (f[5] == "STOR" || f[5] == "RETR") &&
                    f[8].find(tag) != std::string::npos) {
                    seen.connections.insert(f[3]);
                    seen.bytes += std::stoull(f[7]);
                    ++seen.transfers;
                    if (f[9] != "success") {
                        seen.connections.insert("failed");
                    }
                }
                break;
        }
    }
    return seen;
}

// The daemons write a transfer's line as it ends, some after the connection closes.
Seen AwaitSeen(Log log, const std::string& path, const std::string& tag, size_t transfers) {
    Seen seen;
    for (int attempt = 0; attempt < 60; ++attempt) {
        seen = SeenIn(log, path, tag);
        if (seen.transfers >= transfers) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return seen;
}

// No interval of the rate through the transfer holds more bytes than all of it did
// (the last interval's rate is over its own length).
void ExpectSamplesWithin(const TransferReport& report) {
    const uint64_t intervalUs = uint64_t{report.rate.intervalMs} * 1000;
    for (size_t i = 0; i < report.rate.kbps.size(); ++i) {
        const uint64_t lengthUs = std::min(intervalUs, report.microseconds - i * intervalUs);
        // kbit/s over microseconds: bits / 1000 per microsecond of the interval.
        EXPECT_LE(report.rate.kbps[i] * lengthUs / 8000, report.bytes + report.bytes / 1000 + 1)
            << i;  // a rate is rounded to the kbit/s
    }
}

// One connection per entry, as the record lists them.
std::vector<ConnectionShare> ConnectionsOf(const TransferReport& report) {
    if (!report.shares.empty()) {
        return report.shares;
    }
    return {{report.bytes, report.microseconds, report.connection.protocol,
             report.connection.localPort}};
}

std::string Address(const char* scheme, uint16_t port, const std::string& path) {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
}

// A place a store goes to: a daemon's protocol, how its log and its folder show the
// file, and its login.
struct StoreTarget {
    const char* name;
    uint16_t port;        // 0: the daemon is not here
    std::string address;  // the Upload URL
    const char* protocol;
    Log log;
    std::string logFile;
    std::string root;  // where the file lands
    std::string user, password;
};

std::vector<StoreTarget> StoreTargets(const TestServers& servers) {
    const std::string& nginxDav = servers.davRoot + "/dav";
    const std::string& apacheDav = servers.apacheDavRoot + "/dav";
    return {
        {"nginx WebDAV h2", servers.http2Port, Address("https", servers.http2Port, "/dav/"), "h2",
         Log::Nginx, servers.nginxLog, nginxDav, "", ""},
        {"apache WebDAV h2", servers.apacheHttpsPort,
         Address("https", servers.apacheHttpsPort, "/dav/"), "h2", Log::Apache, servers.apacheLog,
         apacheDav, "", ""},
        {"apache WebDAV http/1.1", servers.apacheHttpPort,
         Address("http", servers.apacheHttpPort, "/dav/"), "http/1.1", Log::Apache,
         servers.apacheLog, apacheDav, "", ""},
        {"vsftpd FTP", servers.vsftpdPort, Address("ftp", servers.vsftpdPort, "/"), "ftp",
         Log::Vsftpd, servers.vsftpdLog, servers.vsftpdRoot, servers.vsftpdUser,
         servers.vsftpdPassword},
        {"vsftpd FTPS", servers.vsftpdFtpsPort, Address("ftps", servers.vsftpdFtpsPort, "/"),
         "ftps", Log::Vsftpd, servers.vsftpdLog, servers.vsftpdRoot, servers.vsftpdUser,
         servers.vsftpdPassword},
        {"proftpd FTP", servers.proftpdPort, Address("ftp", servers.proftpdPort, "/"), "ftp",
         Log::Proftpd, servers.proftpdLog, servers.proftpdRoot, servers.proftpdUser,
         servers.proftpdPassword},
        {"proftpd FTPS", servers.proftpdFtpsPort, Address("ftps", servers.proftpdFtpsPort, "/"),
         "ftps", Log::Proftpd, servers.proftpdLog, servers.proftpdRoot, servers.proftpdUser,
         servers.proftpdPassword},
        {"proftpd SFTP", servers.proftpdSftpPort, Address("sftp", servers.proftpdSftpPort, "/~/"),
         "sftp", Log::Proftpd, servers.proftpdLog, servers.proftpdRoot, servers.proftpdUser,
         servers.proftpdPassword},
    };
}

class RealServersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.MaxKbps = 1000000;
        settings.MaxTestTime = 20;
        // The pid keeps runs of two build trees at once apart.
        tag = std::string("cell-") + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::ofstream(LocalPath(), std::ios::binary) << std::string(kStoreBytes, 'u');
    }
    std::string LocalPath() const { return localDir.File(tag); }

    TransferReport Download(const std::string& url, uint64_t bytes, int connections) {
        settings.DownloadFileURL = url;
        settings.DownloadFileSize = bytes;
        settings.Connections = connections;
        notifier.events.clear();
        TransferReport report;
        MeasureDownload({client, clock, notifier}, view, DownloadTestOf(settings), stop, &report);
        return report;
    }
    TransferReport Upload(int connections = 1) {
        settings.Connections = connections;
        notifier.events.clear();
        TransferReport report;
        MeasureUpload({client, clock, notifier}, view, UploadTestOf(settings, LocalPath()), stop,
                      &report);
        return report;
    }
    void LogIn(const std::string& user, const std::string& password) {
        settings.FTPUser = user;
        settings.FTPPass = password;
    }
    void StoreTo(const StoreTarget& target) {
        settings.UploadURL = target.address;
        LogIn(target.user, target.password);
    }
    std::string StoreName() const { return fs::path(LocalPath()).filename().string(); }
    // The next store goes under a name of its own, so the logs tell it from the last.
    void NextStoreName() {
        const std::string last = LocalPath();
        tag += "-again";
        fs::rename(last, LocalPath());
    }

    TestSettingsRecord settings;
    StopRequest stop;
    CurlInternetClient client;
    SteadyTickCounter clock;
    RecordingView view;
    RecordingNotifier notifier;
    test::TempDir localDir;
    std::string tag;
};

// A download complete over each connection asked for: the server saw that many TCP
// connections and sent the bytes we counted; the record says what each spoke.
TEST_F(RealServersTest, DownloadsAreCompleteWithTheirOwnConnections) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    struct Cell {
        const char* name;
        uint16_t port;  // 0: the daemon is not here
        std::string url;
        int connections;
        const char* protocol;
        Log log;
        std::string logFile;
    };
    const std::string host = "https://127.0.0.1:";
    const std::string file = "/files/10m.bin?" + tag;
    const auto https = [&](uint16_t port) { return host + std::to_string(port) + file; };
    std::vector<Cell> cells;
    for (const int n : {1, 4}) {
        cells.push_back({"nginx http/1.1", servers.httpsPort, https(servers.httpsPort), n,
                         "http/1.1", Log::Nginx, servers.nginxLog});
        cells.push_back({"nginx h2", servers.http2Port, https(servers.http2Port), n, "h2",
                         Log::Nginx, servers.nginxLog});
        cells.push_back({"apache h2", servers.apacheHttpsPort, https(servers.apacheHttpsPort), n,
                         "h2", Log::Apache, servers.apacheLog});
        cells.push_back({"apache http/1.1", servers.apacheHttpPort,
                         "http://127.0.0.1:" + std::to_string(servers.apacheHttpPort) + file, n,
                         "http/1.1", Log::Apache, servers.apacheLog});
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        SCOPED_TRACE(std::string(c.name) + " x" + std::to_string(c.connections));
        if (c.port == 0) {
            continue;
        }
        const std::string url = c.url + "-" + std::to_string(i);
        const TransferReport report = Download(url, kFileBytes, c.connections);
        EXPECT_TRUE(report.complete);
        EXPECT_EQ(notifier.events, std::vector<std::string>{});
        const std::vector<ConnectionShare> connections = ConnectionsOf(report);
        ASSERT_EQ(connections.size(), size_t(c.connections));
        std::set<uint16_t> ports;
        for (const ConnectionShare& connection : connections) {
            EXPECT_EQ(connection.protocol, c.protocol);
            ports.insert(connection.localPort);
        }
        EXPECT_EQ(ports.size(), connections.size());
        const Seen seen =
            AwaitSeen(c.log, c.logFile, tag + "-" + std::to_string(i), size_t(c.connections));
        EXPECT_EQ(seen.connections.size(), size_t(c.connections));
        EXPECT_EQ(seen.bytes, report.bytes);
        EXPECT_EQ(report.bytes, kFileBytes * size_t(c.connections));
        ExpectSamplesWithin(report);
    }
}

// A store complete on each daemon, over each protocol it offers: the server logged it
// whole and as a success, and the file is gone again.
TEST_F(RealServersTest, StoresAreKeptWholeThenDeleted) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    // SFTP checks the server's key against the known_hosts there.
    const ScopedEnv home("HOME", servers.sftpHome.c_str());
    for (const StoreTarget& c : StoreTargets(servers)) {
        SCOPED_TRACE(c.name);
        if (c.port == 0) {
            continue;
        }
        for (const int n : {1, 2}) {
            SCOPED_TRACE(n);
            StoreTo(c);
            const TransferReport report = Upload(n);
            EXPECT_TRUE(report.complete);
            EXPECT_EQ(notifier.events, std::vector<std::string>{});
            const std::vector<ConnectionShare> connections = ConnectionsOf(report);
            ASSERT_EQ(connections.size(), size_t(n));
            for (const ConnectionShare& connection : connections) {
                EXPECT_EQ(connection.protocol, c.protocol);
            }
            EXPECT_EQ(report.bytes, kStoreBytes * n);
            ExpectSamplesWithin(report);
            const std::string name = StoreName();
            const Seen seen = AwaitSeen(c.log, c.logFile, name, size_t(n));
            EXPECT_EQ(seen.connections.size(), size_t(n)) << "a failed store shows as one more";
            if (c.log == Log::Vsftpd || c.log == Log::Proftpd) {
                EXPECT_EQ(seen.bytes, report.bytes);
            }
            for (const auto& entry : fs::directory_iterator(c.root)) {
                EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr(name)));
            }
            NextStoreName();
        }
    }
}

// FTP downloads from both FTP daemons, over IPv4 and over IPv6 (EPSV): complete, the
// bytes the server logged, and the address the record names as the server's.
TEST_F(RealServersTest, FtpDownloadsFromBothDaemonsOverBothFamilies) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    struct Cell {
        const char* name;
        uint16_t port;
        const char* host;
        Log log;
        std::string logFile, root, user, password;
    };
    const std::vector<Cell> cells = {
        {"vsftpd", servers.vsftpdPort, "127.0.0.1", Log::Vsftpd, servers.vsftpdLog,
         servers.vsftpdRoot, servers.vsftpdUser, servers.vsftpdPassword},
        {"vsftpd IPv6", servers.vsftpdIpv6Port, "::1", Log::Vsftpd, servers.vsftpdLog,
         servers.vsftpdRoot, servers.vsftpdUser, servers.vsftpdPassword},
        {"proftpd", servers.proftpdPort, "127.0.0.1", Log::Proftpd, servers.proftpdLog,
         servers.proftpdRoot, servers.proftpdUser, servers.proftpdPassword},
        {"proftpd IPv6", servers.proftpdIpv6 ? servers.proftpdPort : uint16_t{0}, "::1",
         Log::Proftpd, servers.proftpdLog, servers.proftpdRoot, servers.proftpdUser,
         servers.proftpdPassword},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        if (c.port == 0) {
            continue;
        }
        const std::string name = tag + "-" + std::to_string(&c - cells.data()) + ".bin";
        const fs::path file = fs::path(c.root) / name;
        std::ofstream(file, std::ios::binary).close();
        fs::resize_file(file, kFileBytes);
        fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
        const std::string host = std::string(c.host).find(':') != std::string::npos
                                     ? "[" + std::string(c.host) + "]"
                                     : std::string(c.host);
        const std::string url = "ftp://" + c.user + ":" + c.password + "@" + host + ":" +
                                std::to_string(c.port) + "/" + name;
        const TransferReport report = Download(url, kFileBytes, 1);
        EXPECT_TRUE(report.complete);
        EXPECT_EQ(notifier.events, std::vector<std::string>{});
        EXPECT_EQ(report.bytes, kFileBytes);
        EXPECT_EQ(report.connection.peerAddress, c.host);
        EXPECT_EQ(report.connection.protocol, "ftp");
        const Seen seen = AwaitSeen(c.log, c.logFile, name, 1);
        EXPECT_EQ(seen.bytes, kFileBytes);
        EXPECT_EQ(seen.connections.size(), 1u);
        fs::remove(file);
    }
}

// Stores to both FTP daemons at an IPv6 address typed as it is (::1): kept whole,
// deleted, and the record says the server's address.
TEST_F(RealServersTest, FtpStoresOverIpv6) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    struct Cell {
        const char* name;
        uint16_t port;
        const char* scheme;
        Log log;
        std::string logFile, root, user, password;
    };
    const uint16_t proftpd = servers.proftpdIpv6 ? servers.proftpdPort : uint16_t{0};
    const uint16_t proftpdFtps = servers.proftpdIpv6 ? servers.proftpdFtpsPort : uint16_t{0};
    const std::vector<Cell> cells = {
        {"vsftpd FTP", servers.vsftpdIpv6Port, "", Log::Vsftpd, servers.vsftpdLog,
         servers.vsftpdRoot, servers.vsftpdUser, servers.vsftpdPassword},
        {"vsftpd FTPS", servers.vsftpdFtpsIpv6Port, "ftps", Log::Vsftpd, servers.vsftpdLog,
         servers.vsftpdRoot, servers.vsftpdUser, servers.vsftpdPassword},
        {"proftpd FTP", proftpd, "", Log::Proftpd, servers.proftpdLog, servers.proftpdRoot,
         servers.proftpdUser, servers.proftpdPassword},
        {"proftpd FTPS", proftpdFtps, "ftps", Log::Proftpd, servers.proftpdLog, servers.proftpdRoot,
         servers.proftpdUser, servers.proftpdPassword},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        if (c.port == 0) {
            continue;
        }
        // The FTP settings take the host as typed; an Upload URL writes it in brackets.
        settings.FTPHost = "::1";
        settings.FTPPort = c.port;
        settings.UploadURL =
            *c.scheme ? std::string(c.scheme) + "://[::1]:" + std::to_string(c.port) + "/"
                      : std::string();
        LogIn(c.user, c.password);
        const TransferReport report = Upload();
        EXPECT_TRUE(report.complete);
        EXPECT_EQ(notifier.events, std::vector<std::string>{});
        EXPECT_EQ(report.connection.peerAddress, "::1");
        const std::string name = StoreName();
        EXPECT_EQ(AwaitSeen(c.log, c.logFile, name, 1).bytes, kStoreBytes);
        EXPECT_FALSE(fs::exists(fs::path(c.root) / name));
        NextStoreName();
    }
}

// Through the proxies people run (squid, tinyproxy): HTTP and HTTPS (a CONNECT tunnel)
// downloads and an HTTP store, each complete, with the bytes the origin sent.
TEST_F(RealServersTest, ThroughSquidAndTinyproxy) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    // The tests' own runs leave loopback out of the proxies; these take them.
    const ScopedEnv direct("no_proxy", nullptr);
    struct Proxy {
        const char* name;
        uint16_t port;
    };
    for (const Proxy& proxy :
         {Proxy{"squid", servers.squidPort}, Proxy{"tinyproxy", servers.proxyPort}}) {
        SCOPED_TRACE(proxy.name);
        if (proxy.port == 0) {
            continue;
        }
        const std::string address = "http://127.0.0.1:" + std::to_string(proxy.port);
        const ScopedEnv http("http_proxy", address.c_str());
        const ScopedEnv https("https_proxy", address.c_str());
        const std::string mark = tag + "-" + proxy.name;
        for (const std::string& url : {servers.Http("/files/10m.bin?" + mark + "-http"),
                                       servers.Https("/files/10m.bin?" + mark + "-https")}) {
            SCOPED_TRACE(url);
            const TransferReport report = Download(url, kFileBytes, 1);
            EXPECT_TRUE(report.complete);
            EXPECT_EQ(notifier.events, std::vector<std::string>{});
            EXPECT_EQ(report.bytes, kFileBytes);
            const std::string query = url.substr(url.find('?') + 1);
            EXPECT_EQ(AwaitSeen(Log::Nginx, servers.nginxLog, query, 1).bytes, kFileBytes);
        }
        settings.UploadURL = servers.Http("/dav/");
        const TransferReport stored = Upload();
        EXPECT_TRUE(stored.complete);
        EXPECT_EQ(notifier.events, std::vector<std::string>{});
        const std::string name = StoreName();
        EXPECT_EQ(AwaitSeen(Log::Nginx, servers.nginxLog, "/dav/" + name, 1).transfers, 1u);
        EXPECT_FALSE(fs::exists(fs::path(servers.davRoot) / "dav" / name));
        NextStoreName();
    }
}

// A store cut short by the time limit or by Stop, on each daemon: no message, nothing
// left on the server, and the bytes counted those the server's end acknowledged.
TEST_F(RealServersTest, AStoreCutShortLeavesNothingAndCountsWhatCrossed) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    const ScopedEnv home("HOME", servers.sftpHome.c_str());
    std::vector<StoreTarget> targets;
    for (const StoreTarget& target : StoreTargets(servers)) {
        const std::string name = target.name;
        if (name == "vsftpd FTPS" || name == "proftpd FTP" || name == "proftpd SFTP") {
            targets.push_back(target);
        }
    }
    // Far more than a second moves on loopback. (Apache takes a body of up to 1 GiB.)
    settings.UploadSize = 20000000000;
    settings.MaxTestTime = 1;
    for (const StoreTarget& c : targets) {
        for (const bool byStop : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byStop ? " stopped" : " time limit"));
            if (c.port == 0) {
                continue;
            }
            StoreTo(c);
            stop.Clear();
            const auto started = std::chrono::steady_clock::now();
            view.onPump = [&] {
                if (byStop &&
                    std::chrono::steady_clock::now() - started > std::chrono::milliseconds(500)) {
                    stop.Request();
                }
            };
            const TransferReport report = Upload();
            view.onPump = {};
            EXPECT_FALSE(report.complete);
            EXPECT_EQ(report.endedBy, byStop ? EndedBy::Stop : EndedBy::TimeLimit);
            EXPECT_EQ(notifier.events, std::vector<std::string>{});
            EXPECT_GT(report.bytes, 0u);
            const std::string name = StoreName();
            // What crossed is what the server's TCP acknowledged. The daemon logs what it
            // read: more where bytes in flight still came, less by what its socket held
            // unread when the cut-short store's connection was dropped.
            const uint64_t logged = AwaitSeen(c.log, c.logFile, name, 1).bytes;
            EXPECT_GE(logged + ReceiveBufferBytes(), report.bytes);
            EXPECT_LE(logged, report.bytes + ReceiveBufferBytes());
            EXPECT_FALSE(fs::exists(fs::path(c.root) / name));
            NextStoreName();
        }
    }
}

// What real servers refuse is named under the box's text, in the server's words.
TEST_F(RealServersTest, RefusalsAreNamed) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const ScopedEnv trust("SSL_CERT_FILE", servers.tlsCert.c_str());
    struct Cell {
        const char* name;
        uint16_t port;
        std::string address;
        std::string user, password;
        std::string box;
    };
    const auto at = [](const char* scheme, uint16_t port) { return Address(scheme, port, "/"); };
    const std::string noConnection = "box:plain:Unable to connect to 127.0.0.1\ndetail:";
    const std::vector<Cell> cells = {
        {"vsftpd, a wrong password", servers.vsftpdPort, at("ftp", servers.vsftpdPort),
         servers.vsftpdUser, "wrong",
         noConnection + "The server refused the login: 530 Login incorrect."},
        {"proftpd, a wrong password", servers.proftpdPort, at("ftp", servers.proftpdPort),
         servers.proftpdUser, "wrong",
         noConnection + "The server refused the login: 530 Login incorrect."},
        // Apache takes a body of at most 1 GiB, as shipped, and says so before it.
        {"apache, a body too large", servers.apacheHttpPort,
         at("http", servers.apacheHttpPort) + "dav/", "", "",
         "box:plain:Unable to upload " + LocalPath() +
             "\ndetail:The server refused the upload: 413 Request Entity Too Large."},
        {"vsftpd FTPS, TLS refused by a plain server", servers.vsftpdPort,
         at("ftps", servers.vsftpdPort), servers.vsftpdUser, servers.vsftpdPassword,
         noConnection + "Requested SSL level failed."},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        if (c.port == 0) {
            continue;
        }
        settings.UploadURL = c.address;
        settings.UploadSize = c.port == servers.apacheHttpPort ? 2000000000 : 0;
        LogIn(c.user, c.password);
        const TransferReport report = Upload();
        EXPECT_FALSE(report.complete);
        EXPECT_EQ(notifier.events, std::vector<std::string>{c.box});
    }
}

// Our own far end (quindle --serve) journals each request with its peer: as many
// peers as connections, each the port the record names, and the bytes we counted.
TEST_F(RealServersTest, TheFarEndSeesEachConnection) {
    test::TempDir dir;
    test::ChildProcess server({QUINDLE_PROGRAM, "--serve", "--listen", "127.0.0.1:0"},
                              test::EnvironmentWith({}, {}), dir.File("out"), dir.File("err"));
    const std::string listening = "listening on http://127.0.0.1:";
    std::string port;
    for (int attempt = 0; attempt < 500 && port.empty(); ++attempt) {
        const std::string out = test::ReadText(dir.File("out"));
        const size_t at = out.find(listening);
        if (at != std::string::npos && out.find('/', at + listening.size()) != std::string::npos) {
            port = out.substr(at + listening.size(),
                              out.find('/', at + listening.size()) - at - listening.size());
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ASSERT_FALSE(port.empty()) << test::ReadText(dir.File("err"));
    const std::string base = "http://127.0.0.1:" + port;
    // METHOD PATH STATUS BYTES SECONDS PEER HOW, once each request has ended.
    const auto journal = [&](const std::string& request, size_t count) {
        Seen seen;
        for (int attempt = 0; attempt < 100 && seen.transfers < count; ++attempt) {
            seen = {};
            for (const auto& f : FieldsOfLines(dir.File("out"))) {
                if (f.size() >= 7 && f[0] + " " + f[1] == request && f[6] == "complete") {
                    seen.connections.insert(f[5].substr(f[5].rfind(':') + 1));
                    seen.bytes += std::stoull(f[3]);
                    ++seen.transfers;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return seen;
    };
    size_t downloads = 0;
    size_t uploads = 0;
    uint64_t downloaded = 0;
    uint64_t uploaded = 0;
    for (const int n : {1, 4}) {
        SCOPED_TRACE(n);
        const TransferReport report =
            Download(base + "/download/" + std::to_string(kFileBytes), kFileBytes, n);
        EXPECT_TRUE(report.complete);
        downloads += size_t(n);
        downloaded += report.bytes;
        const Seen seen = journal("GET /download/" + std::to_string(kFileBytes), downloads);
        EXPECT_EQ(seen.bytes, downloaded);
        EXPECT_EQ(seen.transfers, downloads);
        for (const ConnectionShare& connection : ConnectionsOf(report)) {
            EXPECT_EQ(connection.protocol, "http/1.1");
            EXPECT_TRUE(seen.connections.contains(std::to_string(connection.localPort)));
        }

        settings.UploadURL = base + "/upload";
        const TransferReport stored = Upload(n);
        EXPECT_TRUE(stored.complete);
        EXPECT_EQ(notifier.events, std::vector<std::string>{});
        uploads += size_t(n);
        uploaded += stored.bytes;
        const Seen put = journal("PUT /upload", uploads);
        EXPECT_EQ(put.bytes, uploaded);
        EXPECT_EQ(put.connections.size(), uploads);
    }
}

}  // namespace
}  // namespace quindle
