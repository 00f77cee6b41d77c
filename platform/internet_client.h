// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/user_text.h"
#include "platform/store_protocols.h"

namespace quindle {

// Asked by the client, every few tens of milliseconds at most, while an operation
// waits for the network; the caller pumps its window messages in it. Returning
// false gives the wait up (the user stopped the test, or its time ran out): the
// operation then returns at once with what it has.
using KeepWaiting = std::function<bool()>;

// What the client knew of a connection once it was made; a figure it cannot tell
// stays unset.
struct ConnectionFigures {
    std::optional<double> connectSeconds;  // the TCP connection made, from the request's start
    // The first byte of the body (HTTP) or the reply to the login (FTP), from the start.
    std::optional<double> replySeconds;
    std::string peerAddress;  // the IP address connected to; empty when unknown
    // What the connection spoke: "http/1.1", "h2", "ftp", "ftps", "sftp"; empty when unknown.
    std::string protocol = {};
    uint16_t localPort = 0;  // our end's port, to find the connection in a server's log; 0: unknown
    std::string localAddress = {};  // our end's IP address; empty when unknown
};

// What the kernel says of a connection carrying a test: its round trip (a sender's
// smoothed one; a receiver's own estimate from the data coming in) and the segments
// it has sent again.
struct TcpFigures {
    double smoothedRttMs = 0;
    unsigned retransmits = 0;
};

struct ReadResult {
    bool ok = false;       // false: the read failed or its wait was given up
    size_t bytes = 0;      // ok with 0 bytes: the data has ended (unless pending)
    bool pending = false;  // ReadArrived: nothing has come yet, and the data goes on
};

struct WriteResult {
    bool ok = false;   // false: the transfer failed
    size_t bytes = 0;  // ok with fewer bytes than given: the wait was given up
};

// What the far end of a store has taken so far, as the system tells.
struct StoreProgress {
    // Bytes of the file its end of the connection acknowledged (never more than were
    // written), or nothing when the system does not say.
    std::optional<uint64_t> acknowledged;
    // It has read the file to its end and closed its side of the data connection.
    bool serverHasAll = false;
};

// A remote file being stored. Destroying it without Close() abandons the store
// at once, leaving whatever the server has received.
class RemoteFile {
  public:
    virtual ~RemoteFile() = default;
    virtual WriteResult Write(std::span<const std::byte> block) = 0;
    // As Write, but without waiting for room: takes what fits now, perhaps nothing.
    // For a writer of several stores of one session at once (InternetSession::AwaitNetwork).
    virtual WriteResult WriteWhatFits(std::span<const std::byte> block) { return Write(block); }
    // Finishes the file and waits until the server has confirmed it.
    virtual bool Close() = 0;
    // Sends what is left and ends the file without waiting for the server's answer,
    // so that the answers of several stores are awaited together; Close follows.
    // False when the rest could not be sent in time.
    virtual bool Finish() { return true; }
    // What the far end has taken so far; once the server confirmed the file (Close),
    // all of it.
    virtual StoreProgress Progress() const { return {}; }
    // Of the connection the file goes over, where the system tells.
    virtual std::optional<TcpFigures> Tcp() const { return std::nullopt; }
};

// A file asked for on a store connection and not yet open
// (StoreConnection::StartFileForWrite); it goes before the connection.
class PendingRemoteFile {
  public:
    virtual ~PendingRemoteFile() = default;
    // Waits until the server is ready for the file: the file, or null, as
    // StoreConnection::OpenFileForWrite gives them.
    virtual std::unique_ptr<RemoteFile> Await() = 0;
};

// What a delete found on the server.
struct DeleteOutcome {
    // The file is still there (the server refused the delete, or could not be asked).
    bool left = false;
    // Its size as the server gave it before the delete, where it answered SIZE.
    std::optional<uint64_t> storedBytes;
    // Nothing accepted the connection for the delete (the server is gone): asking
    // again is no use.
    bool unreachable = false;
};

// A connection files are stored through: a logged-in FTP (or FTPS, SFTP) connection,
// whose transfers are passive and binary, or an HTTP(S) address files are PUT or
// POSTed to.
class StoreConnection {
  public:
    virtual ~StoreConnection() = default;
    // Changes the remote working directory; a failure leaves it where it was.
    virtual void SetCurrentDirectory(const std::string& dir) = 0;
    // A new remote file of that name in the working directory (for HTTP, at the
    // address, or under it when it ends in '/'), or null. size: the bytes that will
    // be written, where the protocol announces them.
    virtual std::unique_ptr<RemoteFile> OpenFileForWrite(const std::string& name,
                                                         uint64_t size) = 0;
    // OpenFileForWrite in two steps, so that the files of several connections of one
    // session are asked for at once and awaited together; null when the file cannot
    // even be asked for. Without its own, the whole open waits in Await.
    virtual std::unique_ptr<PendingRemoteFile> StartFileForWrite(const std::string& name,
                                                                 uint64_t size);
    // Why the last OpenFileForWrite gave null, as a sentence; empty when unknown.
    virtual UserText FailureReason() const { return {}; }
    // Removes a file from the directory the last store went to.
    virtual DeleteOutcome DeleteFile(const std::string& name) = 0;
    // Of the login.
    virtual ConnectionFigures Figures() const { return {}; }
    // The connection goes through a proxy's tunnel: what its end acknowledges of a
    // store is the proxy's count, not the server's.
    virtual bool ThroughProxy() const { return false; }
};

// The open of a connection that cannot ask first and wait after: all of it in Await.
class DeferredRemoteFile final : public PendingRemoteFile {
  public:
    DeferredRemoteFile(StoreConnection& connection, std::string name, uint64_t size)
        : connection_(connection), name_(std::move(name)), size_(size) {}
    std::unique_ptr<RemoteFile> Await() override {
        return connection_.OpenFileForWrite(name_, size_);
    }

  private:
    StoreConnection& connection_;
    const std::string name_;
    const uint64_t size_;
};

inline std::unique_ptr<PendingRemoteFile> StoreConnection::StartFileForWrite(
    const std::string& name, uint64_t size) {
    return std::make_unique<DeferredRemoteFile>(*this, name, size);
}

// The body of a fetched address.
class UrlHandle {
  public:
    virtual ~UrlHandle() = default;
    virtual ReadResult Read(std::span<std::byte> buffer) = 0;
    // The next block as Read takes it, of at most scratch.size() bytes, for a reader
    // that only counts the bytes: a handle that holds them already need not copy
    // them into scratch.
    virtual ReadResult ReadDiscarding(std::span<std::byte> scratch) { return Read(scratch); }
    // As ReadDiscarding, but without waiting and without a bound: all that has come
    // already, or pending. For a reader of several handles of one session at once
    // (InternetSession::StartUrl, AwaitNetwork), which only counts the bytes.
    virtual ReadResult ReadArrived() {
        std::array<std::byte, 4096> scratch{};
        return ReadDiscarding(scratch);
    }
    // Of a handle that InternetSession::StartUrl gave: waits (within the session's
    // KeepWaiting) until the answer has begun; false when the address could not be
    // opened (FailureReason says why). A handle OpenUrl gave has its answer already.
    virtual bool AwaitAnswer() { return true; }
    virtual ConnectionFigures Figures() const { return {}; }
    // How long ago the request went out on its open connection (the connection's
    // set-up done), or nothing when the client cannot tell.
    virtual std::optional<uint64_t> MicrosecondsSinceRequest() const { return std::nullopt; }
    // Of the connection the body comes over, where the system tells.
    virtual std::optional<TcpFigures> Tcp() const { return std::nullopt; }
    // Why a read failed, as a sentence; empty when unknown.
    virtual UserText FailureReason() const { return {}; }
};

// A measurement of the round trip to a server: a new connection, and for an HTTP or
// HTTPS address a HEAD request on it, timed to the first byte of the answer. It goes on as the
// session's transfers do (InternetSession::AwaitNetwork drives it when there are none), and gives
// up after kProbeTimeoutMs.
class LatencyProbe {
  public:
    static constexpr int kProbeTimeoutMs = 3000;
    struct State {
        bool done = false;
        // The request's round trip (for an address of another kind, the connection's
        // own handshake); nothing for a probe that was not answered in time.
        std::optional<double> roundTripMs;
    };
    virtual ~LatencyProbe() = default;
    virtual State Now() = 0;
};

struct StoreLogin {
    std::string host;
    uint16_t port = 21;
    std::string user;
    std::string password;
    StoreProtocol protocol = StoreProtocol::Ftp;
    // HTTP and HTTPS: the address stored to, without a user part.
    std::string address = {};
    bool post = false;  // HTTP and HTTPS: POST instead of PUT
};

class InternetSession {
  public:
    virtual ~InternetSession() = default;
    // Fetches the address from its origin (never from a cache); null when it cannot be opened.
    virtual std::unique_ptr<UrlHandle> OpenUrl(const std::string& url) = 0;
    // As OpenUrl, but returns as soon as the request is under way, so that several go
    // out at once: the handle's ReadArrived stays pending until the answer comes, and
    // an address that cannot be opened shows as a failed read. Null only when no
    // request could be made at all.
    virtual std::unique_ptr<UrlHandle> StartUrl(const std::string& url) { return OpenUrl(url); }
    // Null when the server cannot be reached or refuses the login (HTTP makes no
    // connection before the first store).
    virtual std::unique_ptr<StoreConnection> ConnectStore(const StoreLogin& login) = 0;
    // Connects count stores, as ConnectStore each, but at once where the client can:
    // their logins go out together and are awaited together. An entry is null where
    // ConnectStore would have given null; FailureReason tells of the first such.
    virtual std::vector<std::unique_ptr<StoreConnection>> ConnectStores(const StoreLogin& login,
                                                                        size_t count) {
        std::vector<std::unique_ptr<StoreConnection>> connections;
        for (size_t i = 0; i < count; ++i) {
            connections.push_back(ConnectStore(login));
            if (!connections.back()) {
                break;  // so that FailureReason is this one's; the rest stay null
            }
        }
        connections.resize(count);
        return connections;
    }
    // Waits a short while for the network on any of the session's open transfers
    // (data come, room to send), letting them all go on; false when KeepWaiting says
    // to wait no more.
    virtual bool AwaitNetwork() { return true; }
    // Starts a probe of the server of address (http, https, ftp, ftps or sftp); null
    // where the client cannot probe.
    virtual std::unique_ptr<LatencyProbe> StartProbe(const std::string& /*address*/) {
        return nullptr;
    }
    // Lets the session's open transfers take what the network has for them now,
    // without waiting: for a reader that just took what had come.
    virtual void AdvanceNetwork() {}
    // Why the last OpenUrl or ConnectStore gave null, as a sentence for the user
    // ("The server refused the login: %1" with the server's reply); empty when unknown.
    virtual UserText FailureReason() const { return {}; }
};

// The internet client: sessions use the system's proxy settings. Handles must be
// released before the session they came from.
// Which addresses a connection may use.
enum class IpFamily { Any, V4, V6 };

// The way out the tests take: a network interface by its name, or a local address to
// send from (empty: the system's choice), and the family of the addresses used.
struct NetworkPath {
    std::string interfaceOrAddress;
    IpFamily family = IpFamily::Any;
    bool operator==(const NetworkPath&) const = default;
};

class InternetClient {
  public:
    virtual ~InternetClient() = default;
    // Null when no internet access is possible.
    virtual std::unique_ptr<InternetSession> OpenSession(const std::string& agent,
                                                         KeepWaiting keepWaiting) = 0;
    // The way out every connection and probe of the sessions opened after takes.
    virtual void UsePath(const NetworkPath&) {}
    // Why the path cannot be taken (no such interface or local address here, or one of
    // the other family), or nothing.
    virtual std::optional<UserText> PathProblem(const NetworkPath&) const { return std::nullopt; }
};

}  // namespace quindle
