// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/fault_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace quindle::test {

namespace {

// Every wait of the server is cut into slices this long, so it notices a stop soon.
constexpr int kSliceMs = 20;
// A connection the server waits for gives up after this many slices.
constexpr int kAcceptSlices = 100;

int ListenOnLoopback(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("socket");
    }
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool WaitFor(int fd, short events, const std::atomic<bool>& stopping) {
    while (!stopping) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, kSliceMs);
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
    return false;
}

int AcceptOne(int listener, const std::atomic<bool>& stopping) {
    for (int slice = 0; slice < kAcceptSlices && !stopping; ++slice) {
        pollfd entry{listener, POLLIN, 0};
        if (::poll(&entry, 1, kSliceMs) > 0) {
            return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
    }
    return -1;
}

bool SendAll(int fd, std::string_view data, const std::atomic<bool>& stopping) {
    while (!data.empty()) {
        if (!WaitFor(fd, POLLOUT, stopping)) {
            return false;
        }
        const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// Reads up to and including the delimiter; nothing when the peer or the server stops first.
std::optional<std::string> ReadUntil(int fd, std::string_view delimiter, std::string& pending,
                                     const std::atomic<bool>& stopping) {
    for (;;) {
        const size_t at = pending.find(delimiter);
        if (at != std::string::npos) {
            std::string text = pending.substr(0, at + delimiter.size());
            pending.erase(0, at + delimiter.size());
            return text;
        }
        if (!WaitFor(fd, POLLIN, stopping)) {
            return std::nullopt;
        }
        char chunk[4096];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) {
            return std::nullopt;
        }
        pending.append(chunk, static_cast<size_t>(got));
    }
}

void Reset(int fd) {
    const linger abortive{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(fd);
}

// The Content-Length a request's headers give; 0 without one.
uint64_t ContentLengthOf(const std::string& request) {
    std::string lower = request;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoull(lower.c_str() + at + 17, nullptr, 10);
}

std::string HttpHeaders(uint64_t length) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
           std::to_string(length) + "\r\n\r\n";
}

// A gzip stream of that many zero bytes, in chunked framing: about a thousandth of
// its decoded size on the wire.
std::string GzipChunkedZeros(uint64_t decodedBytes) {
    z_stream stream{};
    // 15 + 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::vector<Bytef> zeros(1 << 20);
    std::vector<Bytef> out(1 << 16);
    std::string body;
    auto drain = [&](int flush) {
        int status = Z_OK;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            status = deflate(&stream, flush);
            const size_t produced = out.size() - stream.avail_out;
            if (produced > 0) {
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", produced);
                body += size;
                body.append(reinterpret_cast<const char*>(out.data()), produced);
                body += "\r\n";
            }
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    };
    for (uint64_t left = decodedBytes; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, zeros.size()));
        stream.next_in = zeros.data();
        stream.avail_in = static_cast<uInt>(n);
        drain(Z_NO_FLUSH);
        left -= n;
    }
    drain(Z_FINISH);
    deflateEnd(&stream);
    return body + "0\r\n\r\n";
}

}  // namespace

uint16_t ClosedPort() {
    uint16_t port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}

FaultServer::FaultServer(Fault fault) : fault_(fault) {
    listener_ = ListenOnLoopback(port_);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultServer::~FaultServer() {
    stopping_ = true;
    acceptor_.join();
    for (auto& connection : connections_) {
        connection.join();
    }
    ::close(listener_);
}

std::vector<std::string> FaultServer::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

void FaultServer::Record(const std::string& command) {
    std::lock_guard lock(mutex_);
    commands_.push_back(command);
}

void FaultServer::AcceptLoop() {
    while (WaitFor(listener_, POLLIN, stopping_)) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }
}

void FaultServer::Serve(int fd) {
    if (fault_ == Fault::Silent) {
        Idle(fd);
        ::close(fd);
    } else if (fault_ == Fault::CloseAtOnce) {
        ::close(fd);
    } else if (fault_ < Fault::FtpWorking) {
        ServeHttp(fd);
    } else {
        ServeFtp(fd);
    }
}

void FaultServer::Idle(int fd) const {
    while (!stopping_) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, kSliceMs) > 0) {
            char byte;
            if (::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
                return;  // the client hung up
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
        }
    }
}

void FaultServer::ServeHttp(int fd) {
    std::string pending;
    const auto request = ReadUntil(fd, "\r\n\r\n", pending, stopping_);
    if (!request) {
        ::close(fd);
        return;
    }
    for (size_t at = 0, end; (end = request->find("\r\n", at)) != at; at = end + 2) {
        Record(request->substr(at, end - at));
    }
    const std::string part(kPartBytes, 'p');
    switch (fault_) {
        case Fault::HeadersUnfinished:
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", stopping_);
            Idle(fd);
            break;
        case Fault::HeadersThenStall:
            SendAll(fd, HttpHeaders(kBodyBytes), stopping_);
            Idle(fd);
            break;
        case Fault::PartThenStall:
            SendAll(fd, HttpHeaders(kBodyBytes) + part, stopping_);
            Idle(fd);
            break;
        case Fault::PartThenReset:
            SendAll(fd, HttpHeaders(kBodyBytes) + part, stopping_);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Reset(fd);
            return;
        case Fault::ShortBody:
            SendAll(fd, HttpHeaders(kBodyBytes) + part, stopping_);
            break;
        case Fault::Drip:
            SendAll(fd, HttpHeaders(kBodyBytes), stopping_);
            Drip(fd);
            break;
        case Fault::BodyAfterAPause:
            SendAll(fd, HttpHeaders(kBodyBytes), stopping_);
            std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
            bodyBytesSent_ += kBodyBytes;  // before: the client may have read it all first
            SendAll(fd, std::string(kBodyBytes, 'b'), stopping_);
            break;
        case Fault::AnswerAfterAPause:
            std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
            SendAll(fd, HttpHeaders(kPartBytes) + part, stopping_);
            break;
        case Fault::GzipTransferCoded: {
            const std::string body = GzipChunkedZeros(kDecodedBytes);
            SendAll(fd,
                    "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                    "Transfer-Encoding: gzip, chunked\r\n\r\n",
                    stopping_);
            bodyBytesSent_ += body.size();
            SendAll(fd, body, stopping_);
            Idle(fd);
            break;
        }
        case Fault::NoLength: {
            const std::string headers =
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                "Connection: close\r\n\r\n";
            if (request->starts_with("HEAD ")) {
                SendAll(fd, headers, stopping_);
                break;
            }
            bodyBytesSent_ += kBodyBytes;
            SendAll(fd, headers + std::string(kBodyBytes, 'n'), stopping_);
            break;
        }
        case Fault::HugeHeaders: {
            std::string headers = "HTTP/1.1 200 OK\r\n";
            for (int i = 0; i < 4000; ++i) {
                headers += "X-Padding-" + std::to_string(i) + ": " + std::string(100, 'h') + "\r\n";
            }
            SendAll(fd, headers + "Content-Length: 10\r\n\r\n0123456789", stopping_);
            break;
        }
        case Fault::Busy:
            SendAll(fd,
                    "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 2\r\n"
                    "Content-Length: 5\r\n\r\nbusy\n",
                    stopping_);
            break;
        case Fault::ContinueThenFail:
            SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n", stopping_);
            ReceiveBody(fd, ContentLengthOf(*request), pending);
            SendAll(fd, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n",
                    stopping_);
            Idle(fd);
            break;
        default:
            break;
    }
    ::close(fd);
}

// Reads a request body of that length, what came with the headers first.
void FaultServer::ReceiveBody(int fd, uint64_t length, const std::string& pending) {
    uint64_t received = std::min<uint64_t>(pending.size(), length);
    bytesStored_ += received;
    char chunk[65536];
    while (received < length && WaitFor(fd, POLLIN, stopping_)) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) {
            return;
        }
        received += static_cast<uint64_t>(got);
        bytesStored_ += static_cast<uint64_t>(got);
    }
}

// One byte a send, one a millisecond by the clock. A late wake-up on a loaded machine
// sends the bytes that fell due meanwhile, so what arrives follows the time that
// passed, not how often this thread got to run.
void FaultServer::Drip(int fd) {
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t sent = 0; sent < kBodyBytes;) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        const uint64_t due = std::min<uint64_t>(kBodyBytes, elapsed.count() + 1);
        for (; sent < due; ++sent) {
            if (!SendAll(fd, "d", stopping_)) {
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FaultServer::ServeFtp(int fd) {
    auto reply = [&](const std::string& text) { return SendAll(fd, text + "\r\n", stopping_); };
    std::string pending;
    int dataListener = -1;
    bool loggedIn = false;
    if (fault_ == Fault::FtpGreetsLate) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
    }
    reply("220 Fault server ready.");
    while (auto line = ReadUntil(fd, "\n", pending, stopping_)) {
        std::string text = *line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        const std::string verb = text.substr(0, text.find(' '));
        Record(verb == "PASS" ? "PASS ****" : text);
        if (loggedIn && fault_ == Fault::FtpSilentAfterLogin) {
            continue;
        }
        if (verb == "USER") {
            reply("331 Password please.");
        } else if (verb == "PASS") {
            loggedIn = fault_ != Fault::FtpLoginRefused;
            reply(loggedIn ? "230 Logged in." : "530 Login incorrect.");
        } else if (verb == "PWD") {
            reply("257 \"/home\" is the current directory.");
        } else if (verb == "CWD") {
            reply(fault_ == Fault::FtpCwdMissing ? "550 No such directory." : "250 Okay.");
        } else if (verb == "EPSV" || verb == "PASV") {
            uint16_t port = 0;
            if (dataListener >= 0) {
                ::close(dataListener);
                dataListener = -1;
            }
            if (fault_ == Fault::FtpPassiveNeverOpen) {
                port = ClosedPort();
            } else {
                dataListener = ListenOnLoopback(port);
            }
            reply(verb == "EPSV" ? "229 Extended passive (|||" + std::to_string(port) + "|)"
                                 : "227 Passive (127,0,0,1," + std::to_string(port / 256) + "," +
                                       std::to_string(port % 256) + ")");
        } else if (verb == "TYPE" || verb == "NOOP") {
            reply("200 Okay.");
        } else if (verb == "STOR") {
            if (fault_ == Fault::FtpStoreRefused) {
                reply("553 Not allowed.");
            } else if (dataListener >= 0 && reply("150 Send it.")) {
                ReceiveStore(fd, dataListener);
            } else {
                reply("425 No data connection.");
            }
        } else if (verb == "DELE") {
            reply(fault_ == Fault::FtpDeleteRefused ? "550 Not deleted." : "250 Deleted.");
        } else if (verb == "QUIT") {
            if (fault_ == Fault::FtpNoQuitReply) {
                Idle(fd);
            } else {
                reply("221 Bye.");
            }
            break;
        } else {
            reply("502 Not here.");
        }
    }
    if (dataListener >= 0) {
        ::close(dataListener);
    }
    ::close(fd);
}

void FaultServer::ReceiveStore(int control, int dataListener) {
    const int data = AcceptOne(dataListener, stopping_);
    if (data < 0) {
        SendAll(control, "425 No data connection.\r\n", stopping_);
        return;
    }
    uint64_t received = 0;
    char chunk[65536];
    while (WaitFor(data, POLLIN, stopping_)) {
        const ssize_t got = ::recv(data, chunk, sizeof chunk, 0);
        if (got <= 0) {
            break;
        }
        received += static_cast<uint64_t>(got);
        bytesStored_ += static_cast<uint64_t>(got);
        if (fault_ == Fault::FtpDataClosedEarly && received >= kPartBytes) {
            Reset(data);
            SendAll(control, "426 Connection closed; transfer aborted.\r\n", stopping_);
            return;
        }
        if (fault_ == Fault::FtpDiskFull && received >= kPartBytes) {
            ::close(data);
            SendAll(control, "552 Disk full.\r\n", stopping_);
            return;
        }
    }
    ::close(data);
    if (fault_ == Fault::FtpNeverConfirms) {
        return;
    }
    if (fault_ == Fault::FtpConfirmsLate) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
    }
    SendAll(control,
            fault_ == Fault::FtpFailsAtEnd ? "451 Local error in processing.\r\n"
                                           : "226 Transfer complete.\r\n",
            stopping_);
}

}  // namespace quindle::test
