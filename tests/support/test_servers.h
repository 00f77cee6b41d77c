// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The loopback servers scripts/test-servers started, as its env file describes them.
// Tests that need them skip when they are absent, so a plain ctest still passes.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace quindle::test {

struct TestServers {
    uint16_t httpPort = 0;
    uint16_t ftpPort = 0;
    uint16_t ftpSlowPort = 0;  // stores at kSlowFtpBytesPerSecond
    std::string ftpUser;
    std::string ftpPassword;
    std::string ftpRoot;
    std::string httpRoot;
    uint16_t httpsPort = 0;
    std::string tlsCert;  // the HTTPS server's own certificate, to trust
    uint16_t proxyPort = 0;
    std::string proxyLog;        // tinyproxy's log: the request line of every request
    uint16_t ftpSlowerPort = 0;  // stores at kSlowerFtpBytesPerSecond
    uint16_t ftpsPort = 0;       // explicit TLS required, the same login and root
    std::string davRoot;         // where a PUT to nginx's /dav/P lands: davRoot + "/dav/P"
    uint16_t sftpPort = 0;       // 0 where sshd cannot run (a user namespace)
    std::string sftpUser;        // key only: no password
    std::string sftpHome;        // a HOME whose .ssh holds the key and known_hosts
    std::string sftpRoot;        // an absolute folder to store into
    // Where they listen: loopback, or a test host's address inside a link's namespaces.
    std::string host = "127.0.0.1";

    // The daemons people run, as Debian 12 has them; each port is 0 where its daemon
    // cannot run here (scripts/test-servers says why). The header of scripts/test-servers
    // says which of their log lines shows connections, bytes and success. (Initialised
    // here, as FromEnvironment sets them by name.)
    uint16_t http2Port = 0;     // nginx: TLS (tlsCert) with HTTP/2 or HTTP/1.1, /files/ and /dav/
    std::string nginxLog = {};  // every nginx request with its connection's serial number
    uint16_t apacheHttpPort = 0;
    uint16_t apacheHttpsPort = 0;    // TLS (tlsCert) with HTTP/2 or HTTP/1.1
    std::string apacheDavRoot = {};  // where a PUT to Apache's /dav/P lands: + "/dav/P"
    std::string apacheLog = {};      // a line a request, the client's port its connection
    uint16_t squidPort = 0;          // an HTTP proxy; CONNECT to the HTTP(S) test ports only
    std::string squidLog = {};
    uint16_t vsftpdPort = 0;  // vsftpd needs root: 0 for anyone else
    uint16_t vsftpdFtpsPort = 0;
    uint16_t vsftpdIpv6Port = 0;  // on [::1]; 0 where loopback has no IPv6
    uint16_t vsftpdFtpsIpv6Port = 0;
    std::string vsftpdUser = {};
    std::string vsftpdPassword = {};
    std::string vsftpdRoot = {};  // the login's folder, an absolute path as the server shows it
    std::string vsftpdLog = {};   // "OK UPLOAD", "FAIL UPLOAD", "OK DOWNLOAD" with the bytes
    uint16_t proftpdPort = 0;
    uint16_t proftpdFtpsPort = 0;
    uint16_t proftpdSftpPort = 0;  // by proftpdPassword, or the key of sftpHome
    bool proftpdIpv6 = false;      // its three ports are open on [::1] too
    std::string proftpdUser = {};
    std::string proftpdPassword = {};
    std::string proftpdRoot = {};     // the login's folder (as root, the server shows it as "/")
    std::string proftpdLog = {};      // a line a command, with the session's pid and bytes
    std::string proftpdXferlog = {};  // xferlog's format: a line a transfer, c or i at the end

    static constexpr uint64_t kSlowFtpBytesPerSecond = 256 * 1024;
    static constexpr uint64_t kSlowerFtpBytesPerSecond = 64 * 1024;

    std::string Http(const std::string& path) const {
        return "http://" + host + ":" + std::to_string(httpPort) + path;
    }
    std::string Https(const std::string& path) const {
        return "https://" + host + ":" + std::to_string(httpsPort) + path;
    }
    std::string Proxy() const { return "http://" + host + ":" + std::to_string(proxyPort); }

    // nginx's own account of one request: the body bytes it sent and the seconds it
    // took. The request is found by its whole address, so give it a query of its own.
    struct Served {
        uint64_t bytes = 0;
        double seconds = 0;
        double BytesPerSecond() const { return seconds > 0 ? bytes / seconds : 0; }
    };
    std::optional<Served> ServedFor(const std::string& requestUri) const {
        // nginx writes the line when the connection has closed; allow it a moment.
        for (int attempt = 0; attempt < 40; ++attempt) {
            std::ifstream log(httpRoot + "/../nginx-timing.log");
            std::string uri;
            Served served;
            while (log >> uri >> served.bytes >> served.seconds) {
                if (uri == requestUri) {
                    return served;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    static std::optional<TestServers> FromEnvironment() {
        auto text = [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        };
        auto port = [&](const char* name) {
            return static_cast<uint16_t>(std::strtoul(text(name).c_str(), nullptr, 10));
        };
        TestServers servers{
            port("QUINDLE_TEST_HTTP_PORT"),     port("QUINDLE_TEST_FTP_PORT"),
            port("QUINDLE_TEST_FTP_SLOW_PORT"), text("QUINDLE_TEST_FTP_USER"),
            text("QUINDLE_TEST_FTP_PASS"),      text("QUINDLE_TEST_FTP_ROOT"),
            text("QUINDLE_TEST_HTTP_ROOT"),     port("QUINDLE_TEST_HTTPS_PORT"),
            text("QUINDLE_TEST_TLS_CERT"),      port("QUINDLE_TEST_PROXY_PORT"),
            text("QUINDLE_TEST_PROXY_LOG"),     port("QUINDLE_TEST_FTP_SLOWER_PORT"),
            port("QUINDLE_TEST_FTPS_PORT"),     text("QUINDLE_TEST_DAV_ROOT"),
            port("QUINDLE_TEST_SFTP_PORT"),     text("QUINDLE_TEST_SFTP_USER"),
            text("QUINDLE_TEST_SFTP_HOME"),     text("QUINDLE_TEST_SFTP_ROOT")};
        if (!text("QUINDLE_TEST_HOST").empty()) {
            servers.host = text("QUINDLE_TEST_HOST");
        }
        servers.http2Port = port("QUINDLE_TEST_HTTP2_PORT");
        servers.nginxLog = text("QUINDLE_TEST_NGINX_LOG");
        servers.apacheHttpPort = port("QUINDLE_TEST_APACHE_HTTP_PORT");
        servers.apacheHttpsPort = port("QUINDLE_TEST_APACHE_HTTPS_PORT");
        servers.apacheDavRoot = text("QUINDLE_TEST_APACHE_DAV_ROOT");
        servers.apacheLog = text("QUINDLE_TEST_APACHE_LOG");
        servers.squidPort = port("QUINDLE_TEST_SQUID_PORT");
        servers.squidLog = text("QUINDLE_TEST_SQUID_LOG");
        servers.vsftpdPort = port("QUINDLE_TEST_VSFTPD_PORT");
        servers.vsftpdFtpsPort = port("QUINDLE_TEST_VSFTPD_FTPS_PORT");
        servers.vsftpdIpv6Port = port("QUINDLE_TEST_VSFTPD_IPV6_PORT");
        servers.vsftpdFtpsIpv6Port = port("QUINDLE_TEST_VSFTPD_FTPS_IPV6_PORT");
        servers.vsftpdUser = text("QUINDLE_TEST_VSFTPD_USER");
        servers.vsftpdPassword = text("QUINDLE_TEST_VSFTPD_PASS");
        servers.vsftpdRoot = text("QUINDLE_TEST_VSFTPD_ROOT");
        servers.vsftpdLog = text("QUINDLE_TEST_VSFTPD_LOG");
        servers.proftpdPort = port("QUINDLE_TEST_PROFTPD_PORT");
        servers.proftpdFtpsPort = port("QUINDLE_TEST_PROFTPD_FTPS_PORT");
        servers.proftpdSftpPort = port("QUINDLE_TEST_PROFTPD_SFTP_PORT");
        servers.proftpdIpv6 = text("QUINDLE_TEST_PROFTPD_IPV6") == "1";
        servers.proftpdUser = text("QUINDLE_TEST_PROFTPD_USER");
        servers.proftpdPassword = text("QUINDLE_TEST_PROFTPD_PASS");
        servers.proftpdRoot = text("QUINDLE_TEST_PROFTPD_ROOT");
        servers.proftpdLog = text("QUINDLE_TEST_PROFTPD_LOG");
        servers.proftpdXferlog = text("QUINDLE_TEST_PROFTPD_XFERLOG");
        if (servers.httpPort == 0 || servers.ftpPort == 0 || servers.ftpRoot.empty()) {
            return std::nullopt;
        }
        return servers;
    }
};

}  // namespace quindle::test

// Skips the test when the servers are not running.
#define QUINDLE_NEED_TEST_SERVERS(servers)                                        \
    const auto servers##_found = ::quindle::test::TestServers::FromEnvironment(); \
    if (!servers##_found) {                                                       \
        GTEST_SKIP() << "test servers not running (scripts/test starts them)";    \
    }                                                                             \
    const ::quindle::test::TestServers& servers = *servers##_found
