// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/serve_options.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>

namespace quindle {

namespace {

// "--name VALUE" or "--name=VALUE"; i moves past what was used. Nothing when the
// argument is another option; an empty value when the value is missing.
std::optional<std::string> ValueOption(const std::vector<std::string>& arguments, size_t& i,
                                       std::string_view name) {
    const std::string& argument = arguments[i];
    if (argument == name) {
        return i + 1 < arguments.size() ? arguments[++i] : std::string();
    }
    if (argument.starts_with(name) && argument.size() > name.size() &&
        argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

// A whole number from 1 to max, digits only.
std::optional<uint64_t> CountOf(std::string_view text, uint64_t max) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || value < 1 || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint16_t> PortOf(std::string_view text) {
    if (text == "0") {
        return 0;
    }
    const auto port = CountOf(text, 65535);
    return port ? std::optional<uint16_t>(static_cast<uint16_t>(*port)) : std::nullopt;
}

bool IsAddress(int family, const std::string& host) {
    in6_addr address{};  // large enough for either family
    return ::inet_pton(family, host.c_str(), &address) == 1;
}

struct CountOption {
    const char* name;
    uint64_t max;
    uint64_t FarEndLimits::*bytes;
    unsigned FarEndLimits::*number;
};

constexpr CountOption kCountOptions[] = {
    {"--max-bytes", uint64_t{1} << 62, &FarEndLimits::maxRequestBytes, nullptr},
    {"--max-connections", 10000, nullptr, &FarEndLimits::maxConnections},
    {"--max-per-address", 10000, nullptr, &FarEndLimits::maxPerAddress},
    {"--head-timeout", 3600, nullptr, &FarEndLimits::headSeconds},
    {"--timeout", 86400, nullptr, &FarEndLimits::idleSeconds},
    {"--min-rate", uint64_t{1} << 40, &FarEndLimits::minBytesPerSecond, nullptr},
    {"--min-rate-grace", 3600, nullptr, &FarEndLimits::minRateGraceSeconds},
    {"--max-seconds", 7 * 86400, nullptr, &FarEndLimits::maxRequestSeconds},
};

// One of the options that take a count; false when the argument is none of them.
bool TakeCount(const std::vector<std::string>& arguments, size_t& i, ServeOptions& options) {
    for (const CountOption& option : kCountOptions) {
        if (const auto value = ValueOption(arguments, i, option.name)) {
            const auto count = CountOf(*value, option.max);
            if (!count) {
                options.error = std::string(option.name) + " needs a whole number from 1 to " +
                                std::to_string(option.max);
            } else if (option.bytes) {
                options.limits.*option.bytes = *count;
            } else {
                options.limits.*option.number = static_cast<unsigned>(*count);
            }
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
    ListenAddress address;
    size_t portAt = 0;
    if (text.starts_with('[')) {
        const size_t close = text.find("]:");
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        address.host = std::string(text.substr(1, close - 1));
        address.ipv6 = true;
        portAt = close + 2;
    } else {
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos ||
            text.find(':', colon + 1) != std::string_view::npos) {
            return std::nullopt;  // an IPv6 address goes in brackets
        }
        address.host = std::string(text.substr(0, colon));
        portAt = colon + 1;
    }
    const auto port = PortOf(text.substr(portAt));
    if (!port || !IsAddress(address.ipv6 ? AF_INET6 : AF_INET, address.host)) {
        return std::nullopt;
    }
    address.port = *port;
    return address;
}

ServeOptions ParseServeOptions(const std::vector<std::string>& arguments) {
    ServeOptions options;
    for (size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--serve") {
            continue;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--metrics") {
            options.limits.metrics = true;
        } else if (const auto listen = ValueOption(arguments, i, "--listen")) {
            const auto address = ParseListenAddress(*listen);
            if (address) {
                options.listen = *address;
            } else {
                options.error =
                    "--listen needs ADDRESS:PORT, a numeric address (an IPv6 one "
                    "in brackets: [::1]:8642) and a port from 0 to 65535";
            }
        } else if (const auto cert = ValueOption(arguments, i, "--tls-cert")) {
            options.tlsCertFile = *cert;
            if (cert->empty()) {
                options.error = "--tls-cert needs a file";
            }
        } else if (const auto key = ValueOption(arguments, i, "--tls-key")) {
            options.tlsKeyFile = *key;
            if (key->empty()) {
                options.error = "--tls-key needs a file";
            }
        } else if (const auto journal = ValueOption(arguments, i, "--journal")) {
            options.journalFile = *journal;
            if (journal->empty()) {
                options.error = "--journal needs a file";
            }
        } else if (!TakeCount(arguments, i, options)) {
            options.error = "unknown option \"" + argument + "\"";
        }
    }
    if (options.error.empty() && !options.help &&
        options.tlsCertFile.empty() != options.tlsKeyFile.empty()) {
        options.error = "--tls-cert and --tls-key go together";
    }
    return options;
}

std::string UrlOf(const ListenAddress& address, bool tls) {
    const std::string host = address.ipv6 ? "[" + address.host + "]" : address.host;
    return std::string(tls ? "https" : "http") + "://" + host + ":" + std::to_string(address.port) +
           "/";
}

std::string ServeUsageText() {
    return "Usage: quindle --serve [--listen ADDRESS:PORT] [--tls-cert FILE --tls-key FILE]\n"
           "                       [--max-bytes N] [--max-connections N] [--max-per-address N]\n"
           "                       [--head-timeout SECONDS] [--timeout SECONDS]\n"
           "                       [--min-rate BYTES] [--min-rate-grace SECONDS]\n"
           "                       [--max-seconds SECONDS] [--journal FILE] [--metrics]\n"
           "\n"
           "The far end of the tests, without a window: answers over HTTP (HTTPS with a\n"
           "certificate) what another copy's tests ask for, and keeps nothing.\n"
           "\n"
           "  GET /download/N    N bytes of incompressible data\n"
           "  GET /download      the same for as long as the cap allows\n"
           "  PUT or POST /upload  the body read and thrown away; answers its byte count\n"
           "  GET /latency       one byte, at once\n"
           "  GET /metrics       with --metrics: the server's figures for Prometheus\n"
           "  HEAD               answered for each of them\n"
           "\n"
           "  --listen ADDRESS:PORT  where to listen (default 0.0.0.0:8642); an IPv6\n"
           "                     address in brackets ([::]:8642 for both families);\n"
           "                     port 0: one the system picks, shown at start\n"
           "  --tls-cert FILE    the server's certificate (PEM) for HTTPS, with\n"
           "  --tls-key FILE     its private key (PEM)\n"
           "  --max-bytes N      the most bytes one request sends or receives\n"
           "                     (default 10000000000)\n"
           "  --max-connections N  connections served at once (default 128, fewer when\n"
           "                     the limit of open files allows fewer); those past it\n"
           "                     are answered 503 with Retry-After, or closed at once\n"
           "  --max-per-address N  connections served at once from one IPv4 address or\n"
           "                     IPv6 /64 network (default 40)\n"
           "  --head-timeout SECONDS  a request's headers must be in this long after\n"
           "                     the connection or the request before it (default 5)\n"
           "  --timeout SECONDS  a connection with nothing moving is closed (default 30)\n"
           "  --min-rate BYTES   a body or a download moving fewer bytes a second than\n"
           "  --min-rate-grace SECONDS  this over this span is cut (defaults 8000, 10)\n"
           "  --max-seconds SECONDS  a request still going is cut (default 600)\n"
           "  --journal FILE     append the journal to this file, not standard output\n"
           "  --metrics          answer GET /metrics: requests by route, status and how\n"
           "                     they ended, their durations, bytes sent and received,\n"
           "                     connections open and refused, CPU seconds (off unless\n"
           "                     given; anyone who reaches the server may read them)\n"
           "  --help             print this help\n"
           "\n"
           "One line per request on standard output: method, path, status, bytes,\n"
           "seconds, peer address and how it ended. Lines a slow reader cannot take\n"
           "are dropped, never waited for, and their count said. SIGTERM or SIGINT end\n"
           "it within a second (status 0); 1: it could not start, 2: a usage error.\n";
}

}  // namespace quindle
