// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A tiny server on 127.0.0.1 that misbehaves on purpose, for the faults no real
// server makes on demand. Every connection gets the same scripted behaviour; the
// server stops, and lets every connection go, within a short time when destroyed.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quindle::test {

enum class Fault {
    // HTTP, whatever the request.
    Silent,             // accepts and says nothing (an FTP server without a greeting, too)
    CloseAtOnce,        // accepts and closes
    HeadersUnfinished,  // a status line and a header, then nothing
    HeadersThenStall,   // a 200 with a Content-Length, then nothing
    PartThenStall,      // a 200, part of the body, then nothing
    PartThenReset,      // a 200, part of the body, then a reset
    ShortBody,          // a 200, part of the body, then a clean close
    Drip,               // a 200 and its body a byte at a time, one a millisecond
    HugeHeaders,        // a 200 with more header than any client keeps
    BodyAfterAPause,    // a 200, then the body after kPauseMs
    AnswerAfterAPause,  // after kPauseMs, a 200 and its body of kPartBytes at once
    GzipTransferCoded,  // a 200 whose body is gzip and chunked transfer coded, many times
                        // larger decoded than sent; the connection stays open after it
    NoLength,           // a 200 without a length, to HEAD too; the body of kBodyBytes is
                        // ended by closing the connection
    Busy,               // a 503 with Retry-After to every request, HEAD included
    ContinueThenFail,   // a 100 Continue, reads the whole body (counted as stored), a 500
    // FTP dialogues; anything not named works like a plain server.
    FtpWorking,
    FtpGreetsLate,        // greets each connection kPauseMs after it was made
    FtpLoginRefused,      // 530 to PASS
    FtpCwdMissing,        // 550 to CWD
    FtpStoreRefused,      // 553 to STOR
    FtpDataClosedEarly,   // resets the data connection part way through a store
    FtpDiskFull,          // ends a store part way through with 552
    FtpPassiveNeverOpen,  // names a passive port nobody listens on
    FtpSilentAfterLogin,  // answers nothing after 230
    FtpDeleteRefused,     // 550 to DELE
    FtpNoQuitReply,       // never answers QUIT
    FtpNeverConfirms,     // reads a whole store and never answers it
    FtpConfirmsLate,      // reads a whole store and answers 226 kPauseMs later
    FtpFailsAtEnd,        // reads a whole store and answers 451
};

// A port on 127.0.0.1 that was free a moment ago and has no listener now: the
// unreachable host of a test.
uint16_t ClosedPort();

class FaultServer {
  public:
    explicit FaultServer(Fault fault);
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    uint16_t Port() const { return port_; }
    std::string HttpUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file"; }

    // The FTP commands received so far, in order ("CWD dir", "STOR name"; PASS hidden),
    // or the lines of the HTTP requests.
    std::vector<std::string> Commands() const;
    // Bytes received on FTP data connections, and HTTP request bodies.
    uint64_t BytesStored() const { return bytesStored_; }
    // Body bytes sent on HTTP connections, as they go on the wire (counted as each
    // body starts to go).
    uint64_t BodyBytesSent() const { return bodyBytesSent_; }

    // The body length the HTTP faults announce, and how much of it the partial ones send.
    static constexpr uint64_t kBodyBytes = 1000000;
    static constexpr uint64_t kPartBytes = 100000;
    // How long the faults that take their time wait.
    static constexpr int kPauseMs = 1000;
    // What the transfer-coded body holds once decoded.
    static constexpr uint64_t kDecodedBytes = 64 * 1000 * 1000;

  private:
    void AcceptLoop();
    void Serve(int fd);
    void ServeHttp(int fd);
    void Drip(int fd);
    void ReceiveBody(int fd, uint64_t length, const std::string& pending);
    void ServeFtp(int fd);
    void ReceiveStore(int control, int dataListener);
    void Record(const std::string& command);
    // Waits until the server stops (or the peer hangs up).
    void Idle(int fd) const;

    const Fault fault_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<uint64_t> bytesStored_{0};
    std::atomic<uint64_t> bodyBytesSent_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace quindle::test
