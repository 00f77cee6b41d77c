#pragma once

// The loopback servers scripts/test-servers started, as its env file describes them.
// Tests that need them skip when they are absent, so a plain ctest still passes.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace quindle::test {

struct TestServers {
    uint16_t httpPort = 0;
    uint16_t ftpPort = 0;
    uint16_t ftpSlowPort = 0;  // stores at kSlowFtpBytesPerSecond
    std::string ftpUser;
    std::string ftpPassword;
    std::string ftpRoot;
    std::string httpRoot;

    static constexpr uint64_t kSlowFtpBytesPerSecond = 256 * 1024;

    std::string Http(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(httpPort) + path;
    }

    static std::optional<TestServers> FromEnvironment() {
        auto text = [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        };
        auto port = [&](const char* name) {
            return static_cast<uint16_t>(std::strtoul(text(name).c_str(), nullptr, 10));
        };
        TestServers servers{port("QUINDLE_TEST_HTTP_PORT"),     port("QUINDLE_TEST_FTP_PORT"),
                            port("QUINDLE_TEST_FTP_SLOW_PORT"), text("QUINDLE_TEST_FTP_USER"),
                            text("QUINDLE_TEST_FTP_PASS"),      text("QUINDLE_TEST_FTP_ROOT"),
                            text("QUINDLE_TEST_HTTP_ROOT")};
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
