// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/http_exchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <span>
#include <string>

namespace quindle {

namespace {

using Clock = std::chrono::steady_clock;

// What libmicrohttpd's reader results are, without its old-style casts.
constexpr ssize_t kReaderError = -2;

struct Exchange {
    ServerContext& server;
    WatchedConnection& connection;
    std::string path;
    std::string method;  // "" until the headers are in
    Route route;
    Clock::time_point started = Clock::now();
    uint64_t received = 0;  // body bytes
    uint64_t sent = 0;      // body bytes
    int status = 0;         // the one queued, 0 before
    bool cut = false;       // ended by a cap or the time limit

    // What the journal counts: an upload's body, or the answer's.
    uint64_t Bytes() const { return route.endpoint == Endpoint::kUpload ? received : sent; }
};

std::string PeerOf(const sockaddr* peer) {
    if (peer == nullptr) {
        return "-";
    }
    char text[INET6_ADDRSTRLEN] = "";
    if (peer->sa_family == AF_INET6) {
        sockaddr_in6 address{};
        std::memcpy(&address, peer, sizeof address);
        ::inet_ntop(AF_INET6, &address.sin6_addr, text, sizeof text);
        return "[" + std::string(text) + "]:" + std::to_string(ntohs(address.sin6_port));
    }
    sockaddr_in address{};
    std::memcpy(&address, peer, sizeof address);
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

WatchedConnection& WatchedOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return *static_cast<WatchedConnection*>(info->socket_context);
}

bool TimeIsUp(const Exchange& exchange) {
    return Clock::now() - exchange.started >
           std::chrono::seconds(exchange.server.limits.maxRequestSeconds);
}

ssize_t ReadDownload(void* context, uint64_t position, char* buffer, size_t room) {
    Exchange& exchange = *static_cast<Exchange*>(context);
    if (TimeIsUp(exchange)) {
        exchange.cut = true;
        return kReaderError;
    }
    const size_t n = static_cast<size_t>(std::min<uint64_t>(room, exchange.route.size - position));
    exchange.server.body.Copy(position, std::as_writable_bytes(std::span(buffer, n)));
    exchange.server.metrics.Sent(n);
    exchange.sent = position + n;
    exchange.connection.moved = exchange.sent;
    return static_cast<ssize_t>(n);
}

MHD_Result Queue(MHD_Connection* connection, Exchange& exchange, MHD_Response* response,
                 const char* contentType, int status) {
    if (response == nullptr) {
        return MHD_NO;
    }
    // Every answer is made for its request alone: no cache along the way may keep it.
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType);
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(status), response);
    MHD_destroy_response(response);
    if (queued == MHD_YES) {
        exchange.status = status;
    }
    return queued;
}

MHD_Result AnswerWithText(MHD_Connection* connection, Exchange& exchange, Endpoint endpoint) {
    const bool metrics = endpoint == Endpoint::kMetrics;
    std::string text = metrics ? exchange.server.metrics.Text()
                               : AnswerText(endpoint, exchange.received, exchange.server.limits);
    if (exchange.method != MHD_HTTP_METHOD_HEAD) {
        exchange.sent = text.size();
        exchange.server.metrics.Sent(text.size());
    }
    MHD_Response* response =
        MHD_create_response_from_buffer(text.size(), text.data(), MHD_RESPMEM_MUST_COPY);
    if (response != nullptr && endpoint == Endpoint::kBusy) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_RETRY_AFTER,
                                std::to_string(kBusyRetrySeconds).c_str());
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    }
    return Queue(connection, exchange, response,
                 metrics ? "text/plain; version=0.0.4; charset=utf-8" : "text/plain; charset=utf-8",
                 StatusOf(endpoint));
}

MHD_Result AnswerWithDownload(MHD_Connection* connection, Exchange& exchange) {
    MHD_Response* response = MHD_create_response_from_callback(
        exchange.route.size, kDownloadBlockBytes, &ReadDownload, &exchange, nullptr);
    return Queue(connection, exchange, response, "application/octet-stream", 200);
}

// The first call, once the headers are in. A connection over the cap, and an upload
// declared too large, are answered before the body comes (and the connection then
// closed); any other request goes on, and the library answers Expect: 100-continue.
// Answering only once the request is in keeps the connection open for the next one.
MHD_Result Begin(MHD_Connection* connection, Exchange& exchange, const char* method,
                 const char* url) {
    exchange.method = method;
    exchange.path = url;
    exchange.route = RouteOf(method, url, exchange.server.limits);
    exchange.server.watch.RequestBegan(exchange.connection);
    if (exchange.connection.admission == Admission::kBusy) {
        return AnswerWithText(connection, exchange, Endpoint::kBusy);
    }
    const char* length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (!DeclaredUploadFits(length ? std::optional<std::string_view>(length) : std::nullopt,
                            exchange.server.limits)) {
        return AnswerWithText(connection, exchange, Endpoint::kTooLarge);
    }
    return MHD_YES;
}

MHD_Result Answer(MHD_Connection* connection, Exchange& exchange) {
    if (exchange.route.endpoint == Endpoint::kDownload) {
        return AnswerWithDownload(connection, exchange);
    }
    return AnswerWithText(connection, exchange, exchange.route.endpoint);
}

// A part of a request's body, counted and dropped. One beyond the cap (a body sent
// without its length) or past the time limit ends the connection.
MHD_Result TakeBody(Exchange& exchange, size_t* size) {
    exchange.received += *size;
    exchange.server.metrics.Received(*size);
    exchange.connection.moved = exchange.received;
    *size = 0;
    if (exchange.received > exchange.server.limits.maxRequestBytes || TimeIsUp(exchange)) {
        exchange.cut = true;
        return MHD_NO;
    }
    return MHD_YES;
}

Ending EndingOf(const Exchange& exchange, MHD_RequestTerminationCode how) {
    if (exchange.connection.cutAs != Ending::kComplete) {
        return exchange.connection.cutAs;
    }
    if (exchange.cut) {
        return Ending::kCut;
    }
    switch (how) {
        case MHD_REQUEST_TERMINATED_COMPLETED_OK:
            return Ending::kComplete;
        case MHD_REQUEST_TERMINATED_TIMEOUT_REACHED:
            return Ending::kTimedOut;
        case MHD_REQUEST_TERMINATED_DAEMON_SHUTDOWN:
            return Ending::kShutDown;
        default:
            return Ending::kClientGone;
    }
}

}  // namespace

void OnConnection(void* server, MHD_Connection* connection, void** socketContext,
                  MHD_ConnectionNotificationCode code) {
    auto& shared = *static_cast<ServerContext*>(server);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* fd =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        const MHD_ConnectionInfo* address =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        auto* watched = new WatchedConnection;
        watched->fd = fd->connect_fd;
        watched->peer = PeerOf(address->client_addr);
        watched->addressKey = AddressKeyOf(address->client_addr);
        watched->admission = shared.admission.Admit(watched->addressKey);
        *socketContext = watched;
        if (watched->admission == Admission::kRefuse) {
            // Closed at once: a peer past every place learns it now, not by waiting.
            shared.metrics.ConnectionRefused();
            shared.journal.Write(JournalLine({"-", "-", 0, 0, 0, watched->peer, Ending::kRefused}));
            ::shutdown(watched->fd, SHUT_RDWR);
        } else {
            shared.metrics.ConnectionOpened();
            shared.watch.Opened(*watched);
        }
        return;
    }
    auto* watched = static_cast<WatchedConnection*>(*socketContext);
    if (watched == nullptr) {
        return;  // closed before it was ever started
    }
    *socketContext = nullptr;
    shared.watch.Closed(*watched);
    if (watched->cutAs == Ending::kTimedOut && !watched->sawRequest) {
        // Headers that never came (or not even a request line): no request to journal
        // it by, so the connection is.
        const std::chrono::duration<double> seconds = Clock::now() - watched->opened;
        shared.journal.Write(
            JournalLine({"-", "-", 0, 0, seconds.count(), watched->peer, Ending::kTimedOut}));
    }
    if (watched->admission != Admission::kRefuse) {
        shared.metrics.ConnectionClosed();
    }
    shared.admission.Release(watched->addressKey, watched->admission);
    delete watched;
}

void* OnRequestLine(void* server, const char* uri, MHD_Connection* connection) {
    auto& shared = *static_cast<ServerContext*>(server);
    WatchedConnection& watched = WatchedOf(connection);
    watched.sawRequest = true;
    return new Exchange{shared, watched, uri, "", {}};
}

MHD_Result OnRequest(void* /*server*/, MHD_Connection* connection, const char* url,
                     const char* method, const char* /*version*/, const char* /*uploadData*/,
                     size_t* uploadSize, void** context) {
    Exchange& exchange = *static_cast<Exchange*>(*context);
    if (exchange.method.empty()) {
        return Begin(connection, exchange, method, url);
    }
    if (exchange.status != 0) {
        *uploadSize = 0;  // answered already: what still comes is not ours to count
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        return TakeBody(exchange, uploadSize);
    }
    return Answer(connection, exchange);
}

// The status the library sent itself when it refused a request before the handler saw
// it; 0 when it sent none.
int LibraryStatusOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_HTTP_STATUS);
    return info == nullptr ? 0 : static_cast<int>(info->http_status);
}

void OnRequestEnded(void* server, MHD_Connection* connection, void** context,
                    MHD_RequestTerminationCode how) {
    auto* exchange = static_cast<Exchange*>(*context);
    if (exchange == nullptr) {
        return;
    }
    *context = nullptr;
    const std::chrono::duration<double> seconds = Clock::now() - exchange->started;
    const int refusedWith = exchange->status != 0 ? 0 : LibraryStatusOf(connection);
    auto& shared = *static_cast<ServerContext*>(server);
    const int status = refusedWith != 0 ? refusedWith : exchange->status;
    const Ending ending = refusedWith != 0 ? Ending::kRefused : EndingOf(*exchange, how);
    // Counted before its line is written: a reader of both finds no line uncounted.
    shared.metrics.RequestEnded({exchange->route.endpoint, status, ending, seconds.count()});
    shared.journal.Write(
        JournalLine({exchange->method.empty() ? "-" : exchange->method, exchange->path, status,
                     exchange->Bytes(), seconds.count(), exchange->connection.peer, ending}));
    shared.watch.RequestEnded(exchange->connection);
    delete exchange;
}

}  // namespace quindle
