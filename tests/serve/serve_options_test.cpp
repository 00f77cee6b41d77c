// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The options of quindle --serve: where it listens, HTTPS, the caps; and what it
// refuses to start with.

#include "serve/serve_options.h"

#include <gmock/gmock.h>

namespace quindle::test {
namespace {

using ::testing::HasSubstr;

TEST(ServeOptions, ListenAddressesAreNumericWithAPort) {
    const struct {
        const char* text;
        bool valid;
        const char* host = "";
        uint16_t port = 0;
        bool ipv6 = false;
    } cases[] = {
        {"127.0.0.1:8080", true, "127.0.0.1", 8080, false},
        {"0.0.0.0:0", true, "0.0.0.0", 0, false},
        {"192.168.1.20:65535", true, "192.168.1.20", 65535, false},
        {"[::1]:8080", true, "::1", 8080, true},
        {"[::]:0", true, "::", 0, true},
        {"[fe80::1:2]:443", true, "fe80::1:2", 443, true},
        {"127.0.0.1", false},
        {"127.0.0.1:", false},
        {"127.0.0.1:65536", false},
        {"127.0.0.1:-1", false},
        {"127.0.0.1:80x", false},
        {":80", false},
        {"127.1:80", false},
        {"localhost:80", false},
        {"::1:8080", false},  // an IPv6 address goes in brackets
        {"[::1]8080", false},
        {"[::1]", false},
        {"[127.0.0.1]:80", false},
        {"[::1:80", false},
    };
    for (const auto& c : cases) {
        const auto address = ParseListenAddress(c.text);
        ASSERT_EQ(address.has_value(), c.valid) << c.text;
        if (address) {
            EXPECT_EQ(address->host, c.host) << c.text;
            EXPECT_EQ(address->port, c.port) << c.text;
            EXPECT_EQ(address->ipv6, c.ipv6) << c.text;
        }
    }
}

TEST(ServeOptions, TheUrlShownNamesTheSchemeHostAndPort) {
    EXPECT_EQ(UrlOf({"127.0.0.1", 8642, false}, false), "http://127.0.0.1:8642/");
    EXPECT_EQ(UrlOf({"::1", 8443, true}, true), "https://[::1]:8443/");
}

TEST(ServeOptions, DefaultsListenOnEveryIpv4AddressWithTheCaps) {
    const ServeOptions options = ParseServeOptions({"--serve"});
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.listen.host, "0.0.0.0");
    EXPECT_EQ(options.listen.port, kDefaultServePort);
    EXPECT_FALSE(options.listen.ipv6);
    EXPECT_EQ(options.tlsCertFile, "");
    const FarEndLimits defaults;
    EXPECT_EQ(options.limits.maxRequestBytes, defaults.maxRequestBytes);
    EXPECT_EQ(options.limits.maxConnections, defaults.maxConnections);
    EXPECT_EQ(options.limits.idleSeconds, defaults.idleSeconds);
    EXPECT_EQ(options.limits.maxRequestSeconds, defaults.maxRequestSeconds);
}

TEST(ServeOptions, EveryOptionTakesItsValueInEitherForm) {
    const ServeOptions options = ParseServeOptions(
        {"--listen=[::1]:9000", "--serve", "--tls-cert", "c.pem", "--tls-key=k.pem", "--max-bytes",
         "5000", "--max-connections=3", "--timeout", "7", "--max-seconds=9", "--max-per-address",
         "2", "--head-timeout=4", "--min-rate", "100", "--min-rate-grace=6", "--journal", "j.log"});
    ASSERT_EQ(options.error, "");
    EXPECT_EQ(options.listen.host, "::1");
    EXPECT_EQ(options.listen.port, 9000);
    EXPECT_EQ(options.tlsCertFile, "c.pem");
    EXPECT_EQ(options.tlsKeyFile, "k.pem");
    EXPECT_EQ(options.limits.maxRequestBytes, 5000u);
    EXPECT_EQ(options.limits.maxConnections, 3u);
    EXPECT_EQ(options.limits.idleSeconds, 7u);
    EXPECT_EQ(options.limits.maxRequestSeconds, 9u);
    EXPECT_EQ(options.limits.maxPerAddress, 2u);
    EXPECT_EQ(options.limits.headSeconds, 4u);
    EXPECT_EQ(options.limits.minBytesPerSecond, 100u);
    EXPECT_EQ(options.limits.minRateGraceSeconds, 6u);
    EXPECT_EQ(options.journalFile, "j.log");
    EXPECT_TRUE(ParseServeOptions({"--serve", "--help"}).help);
}

TEST(ServeOptions, RefusesWhatItCannotServeWith) {
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--serve", "--run"}, "unknown option \"--run\""},
        {{"--serve", "--listen"}, "--listen needs ADDRESS:PORT"},
        {{"--serve", "--listen", "example.org:80"}, "--listen needs ADDRESS:PORT"},
        {{"--serve", "--tls-cert", "c.pem"}, "--tls-cert and --tls-key go together"},
        {{"--serve", "--tls-key=k.pem"}, "--tls-cert and --tls-key go together"},
        {{"--serve", "--tls-cert="}, "--tls-cert needs a file"},
        {{"--serve", "--max-bytes", "0"}, "--max-bytes needs a whole number from 1"},
        {{"--serve", "--max-bytes", "1e9"}, "--max-bytes needs a whole number from 1"},
        {{"--serve", "--max-connections", "10001"}, "--max-connections needs a whole number"},
        {{"--serve", "--timeout", "-1"}, "--timeout needs a whole number from 1"},
        {{"--serve", "--max-seconds"}, "--max-seconds needs a whole number from 1"},
        {{"--serve", "--head-timeout", "0"}, "--head-timeout needs a whole number from 1"},
        {{"--serve", "--journal="}, "--journal needs a file"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(ParseServeOptions(c.arguments).error, HasSubstr(c.error)) << c.arguments[1];
    }
}

}  // namespace
}  // namespace quindle::test
