// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "serve/http_exchange.h"

namespace quindle {

namespace {

// A connection's own memory: the request's headers and the reads of an upload's
// body, in blocks large enough that the calls do not limit a fast link.
constexpr size_t kConnectionMemoryBytes = 256 * 1024;
constexpr unsigned kMostThreads = 8;

// The library's messages say why it could not start; once it is serving, those about
// peers (a connection over the limit, a failed handshake) would let any peer flood
// the journal, so they are left out.
std::atomic<bool> starting{false};

void LogWhileStarting(void* /*unused*/, const char* format, va_list arguments) {
    if (!starting) {
        return;
    }
    std::fputs("quindle --serve: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fflush(stderr);
}

// The path as the peer sent it: the routes need no unescaping, and the journal shows
// what came.
size_t KeepAsSent(void* /*unused*/, MHD_Connection* /*connection*/, char* text) {
    return std::strlen(text);
}

struct SocketAddress {
    sockaddr_storage storage{};
    bool valid = false;
};

SocketAddress SocketAddressOf(const ListenAddress& listen) {
    SocketAddress address;
    if (listen.ipv6) {
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(listen.port);
        address.valid = ::inet_pton(AF_INET6, listen.host.c_str(), &v6.sin6_addr) == 1;
        std::memcpy(&address.storage, &v6, sizeof v6);
    } else {
        sockaddr_in v4{};
        v4.sin_family = AF_INET;
        v4.sin_port = htons(listen.port);
        address.valid = ::inet_pton(AF_INET, listen.host.c_str(), &v4.sin_addr) == 1;
        std::memcpy(&address.storage, &v4, sizeof v4);
    }
    return address;
}

unsigned FlagsFor(const ServeOptions& options, bool tls) {
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG;
    if (options.listen.ipv6) {
        // [::] takes both families, as "every address" reads.
        flags |= options.listen.host == "::" ? MHD_USE_DUAL_STACK : MHD_USE_IPv6;
    }
    if (tls) {
        flags |= MHD_USE_TLS;
    }
    return flags;
}

template <typename Function>
intptr_t AsValue(Function* function) {
    return reinterpret_cast<intptr_t>(function);
}

unsigned ThreadCount(unsigned connections) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(cores, 1u, std::min(kMostThreads, connections));
}

uint64_t SoftOpenFilesLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::numeric_limits<uint64_t>::max();
    }
    return limit.rlim_cur;
}

}  // namespace

namespace {

// The daemon's options but TLS's. It takes every connection admitted, those it answers
// busy too, and one per thread that may come before the admission has counted it; the
// backlog holds as many as that for a burst, each then admitted or refused at once.
std::vector<MHD_OptionItem> DaemonOptions(const SocketAddress& address, const FarEndLimits& limits,
                                          unsigned threads, ServerContext& context) {
    const unsigned accepted = limits.maxConnections + BusyPlaces(limits.maxConnections);
    return {
        {MHD_OPTION_SOCK_ADDR, 0, const_cast<sockaddr_storage*>(&address.storage)},
        {MHD_OPTION_CONNECTION_LIMIT, accepted + threads, nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, accepted, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, limits.idleSeconds, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(kConnectionMemoryBytes),
         nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, threads, nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, AsValue(&OnConnection), &context},
        {MHD_OPTION_URI_LOG_CALLBACK, AsValue(&OnRequestLine), &context},
        {MHD_OPTION_NOTIFY_COMPLETED, AsValue(&OnRequestEnded), &context},
        {MHD_OPTION_UNESCAPE_CALLBACK, AsValue(&KeepAsSent), nullptr},
    };
}

}  // namespace

std::unique_ptr<HttpServer> HttpServer::Start(const ServeOptions& options, std::string tlsCert,
                                              std::string tlsKey, Journal& journal,
                                              std::string& error) {
    const bool tls = !tlsCert.empty();
    if (tls && MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
        error = "this libmicrohttpd was built without HTTPS";
        return nullptr;
    }
    const SocketAddress address = SocketAddressOf(options.listen);
    if (!address.valid) {
        error = "not an address to listen on: " + options.listen.host;
        return nullptr;
    }
    FarEndLimits limits = options.limits;
    const unsigned threads = ThreadCount(limits.maxConnections);
    const uint64_t openFiles = SoftOpenFilesLimit();
    limits.maxConnections = ConnectionsWithin(limits.maxConnections, openFiles, threads);
    if (limits.maxConnections == 0) {
        error = "the limit of open files (" + std::to_string(openFiles) +
                ", ulimit -n) leaves no room for a connection";
        return nullptr;
    }
    std::unique_ptr<HttpServer> server(new HttpServer());
    server->tlsCert_ = std::move(tlsCert);
    server->tlsKey_ = std::move(tlsKey);
    server->context_ = std::make_unique<ServerContext>(limits, journal);
    server->openFiles_ = openFiles;
    ServerContext& context = *server->context_;

    std::vector<MHD_OptionItem> items = DaemonOptions(address, limits, threads, context);
    if (tls) {
        items.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, server->tlsCert_.data()});
        items.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, server->tlsKey_.data()});
    }
    items.push_back({MHD_OPTION_END, 0, nullptr});

    starting = true;
    server->daemon_ =
        MHD_start_daemon(FlagsFor(options, tls), options.listen.port, nullptr, nullptr, &OnRequest,
                         &context, MHD_OPTION_EXTERNAL_LOGGER, &LogWhileStarting, nullptr,
                         MHD_OPTION_ARRAY, items.data(), MHD_OPTION_END);
    starting = false;
    if (server->daemon_ == nullptr) {
        error = "could not serve on " + UrlOf(options.listen, tls);
        return nullptr;
    }
    return server;
}

HttpServer::~HttpServer() {
    if (daemon_ != nullptr) {
        MHD_stop_daemon(daemon_);
    }
}

const FarEndLimits& HttpServer::Limits() const {
    return context_->limits;
}

uint16_t HttpServer::Port() const {
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : 0;
}

}  // namespace quindle
