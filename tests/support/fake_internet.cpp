// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/fake_internet.h"

#include <algorithm>
#include <utility>

namespace quindle::test {

namespace {

bool WaitUntilGivenUp(FakeInternet& net, const KeepWaiting& keepWaiting) {
    // Bounded: a test that forgets to end the wait still ends.
    for (int slice = 0; slice < 100000; ++slice) {
        if (net.onWait) {
            net.onWait();
        }
        if (!keepWaiting()) {
            return true;
        }
    }
    return false;
}

class FakeUrl final : public UrlHandle {
  public:
    FakeUrl(FakeInternet& net, KeepWaiting keepWaiting, uint64_t bodySize)
        : net_(net), keepWaiting_(keepWaiting), bodySize_(bodySize) {}
    ~FakeUrl() override { net_.log.push_back("close-url"); }

    ReadResult Read(std::span<std::byte> buffer) override {
        net_.log.push_back("read");
        if (net_.onTransfer) {
            net_.onTransfer();
        }
        if (net_.stallAt && offset_ >= *net_.stallAt) {
            WaitUntilGivenUp(net_, keepWaiting_);
            return {false, 0};
        }
        if (net_.readFailsAt && offset_ >= *net_.readFailsAt) {
            return {false, 0};
        }
        const uint64_t left = bodySize_ - offset_;
        const size_t n = static_cast<size_t>(std::min<uint64_t>({left, net_.chunk, buffer.size()}));
        offset_ += n;
        net_.readOffset += n;
        return {true, n};
    }

    std::optional<TcpFigures> Tcp() const override { return net_.tcp; }

  private:
    FakeInternet& net_;
    KeepWaiting keepWaiting_;
    const uint64_t bodySize_;
    uint64_t offset_ = 0;
};

class FakeProbe final : public LatencyProbe {
  public:
    FakeProbe(std::optional<double> roundTripMs, bool pending)
        : roundTripMs_(roundTripMs), pending_(pending) {}
    State Now() override { return pending_ ? State{} : State{true, roundTripMs_}; }

  private:
    std::optional<double> roundTripMs_;
    bool pending_;
};

class FakeRemoteFile final : public RemoteFile {
  public:
    FakeRemoteFile(FakeInternet& net, KeepWaiting keepWaiting)
        : net_(net), keepWaiting_(keepWaiting) {}
    ~FakeRemoteFile() override {
        if (!closed_) {
            net_.log.push_back("abandon-file");
        }
    }

    WriteResult Write(std::span<const std::byte> block) override {
        net_.log.push_back("write:" + std::to_string(block.size()));
        if (net_.onTransfer) {
            net_.onTransfer();
        }
        if (net_.writeStallsAt && net_.bytesWritten >= *net_.writeStallsAt) {
            WaitUntilGivenUp(net_, keepWaiting_);
            return {true, 0};
        }
        if (net_.writeFailsAt && net_.bytesWritten + block.size() > *net_.writeFailsAt) {
            return {false, 0};
        }
        net_.bytesWritten += block.size();
        return {true, block.size()};
    }

    // Holds one block until the session next lets the network go on, as a client's
    // buffer between its caller and the socket would.
    WriteResult WriteWhatFits(std::span<const std::byte> block) override {
        if (stagedInRound_ == net_.networkRounds) {
            return {true, 0};
        }
        const WriteResult written = Write(block);
        stagedInRound_ = net_.networkRounds;
        return written;
    }

    bool Close() override {
        net_.log.push_back("close-file");
        if (net_.onTransfer) {
            net_.onTransfer();
        }
        // Bounded: a test that forgets to end the wait still ends.
        for (int slice = 0; net_.serverAnswered && !net_.serverAnswered(); ++slice) {
            if (net_.onWait) {
                net_.onWait();
            }
            if (slice == 100000 || !keepWaiting_()) {
                net_.log.push_back("close-given-up");
                return false;  // the destructor abandons the store
            }
        }
        closed_ = true;
        return !net_.closeFileFails;
    }
    StoreProgress Progress() const override { return {net_.bytesAcknowledged, net_.serverHasAll}; }
    std::optional<TcpFigures> Tcp() const override { return net_.tcp; }

  private:
    FakeInternet& net_;
    KeepWaiting keepWaiting_;
    bool closed_ = false;
    std::optional<size_t> stagedInRound_;
};

class FakeConnection final : public StoreConnection {
  public:
    FakeConnection(FakeInternet& net, KeepWaiting keepWaiting)
        : net_(net), keepWaiting_(keepWaiting) {}
    ~FakeConnection() override { net_.log.push_back("close-connection"); }

    void SetCurrentDirectory(const std::string& dir) override { net_.log.push_back("cwd:" + dir); }
    std::unique_ptr<RemoteFile> OpenFileForWrite(const std::string& name, uint64_t size) override {
        net_.log.push_back("open-file:" + name);
        net_.announcedSize = size;
        const size_t index = net_.filesOpened++;
        if (net_.openFileFails || (net_.openFileFailsFrom && index >= *net_.openFileFailsFrom)) {
            return nullptr;
        }
        return std::make_unique<FakeRemoteFile>(net_, keepWaiting_);
    }
    DeleteOutcome DeleteFile(const std::string& name) override {
        net_.log.push_back("delete:" + name);
        if (net_.onDelete) {
            net_.onDelete();
            if (!keepWaiting_()) {
                return {true, std::nullopt};  // given up before the server answered
            }
        }
        const bool left = net_.deletesRefused > 0;
        net_.deletesRefused -= left ? 1 : 0;
        return {left, net_.storedBytes, left && net_.deleteUnreachable};
    }
    bool ThroughProxy() const override { return net_.throughProxy; }

  private:
    FakeInternet& net_;
    KeepWaiting keepWaiting_;
};

class FakeSession final : public InternetSession {
  public:
    FakeSession(FakeInternet& net, KeepWaiting keepWaiting)
        : net_(net), keepWaiting_(keepWaiting) {}
    ~FakeSession() override { net_.log.push_back("close-session"); }

    std::unique_ptr<UrlHandle> OpenUrl(const std::string& url) override {
        net_.log.push_back("open-url:" + url);
        const size_t index = net_.urlsOpened++;
        if (net_.urlFails || (net_.urlFailsFrom && index >= *net_.urlFailsFrom)) {
            return nullptr;
        }
        const uint64_t size = index < net_.bodySizes.size() ? net_.bodySizes[index] : net_.bodySize;
        return std::make_unique<FakeUrl>(net_, keepWaiting_, size);
    }

    std::unique_ptr<LatencyProbe> StartProbe(const std::string& address) override {
        if (!net_.probeRoundTripMs) {
            return nullptr;
        }
        net_.probed.push_back(address);
        return std::make_unique<FakeProbe>(*net_.probeRoundTripMs,
                                           net_.probePending == net_.probed.size() - 1);
    }
    bool AwaitNetwork() override {
        ++net_.networkRounds;
        if (net_.onAwait) {
            net_.onAwait();
        }
        return keepWaiting_();
    }
    void AdvanceNetwork() override { ++net_.networkRounds; }

    // Together, as a client that logs in on all at once: one login's time for them all.
    std::vector<std::unique_ptr<StoreConnection>> ConnectStores(const StoreLogin& login,
                                                                size_t count) override {
        std::vector<std::unique_ptr<StoreConnection>> connections;
        const auto onConnect = std::exchange(net_.onConnect, nullptr);
        if (onConnect) {
            onConnect();
        }
        const bool given = !onConnect || keepWaiting_();
        for (size_t i = 0; i < count; ++i) {
            connections.push_back(given ? ConnectStore(login) : nullptr);
        }
        net_.onConnect = onConnect;
        return connections;
    }

    std::unique_ptr<StoreConnection> ConnectStore(const StoreLogin& login) override {
        net_.log.push_back("connect:" + login.host + ":" + std::to_string(login.port) + ":" +
                           login.user);
        const size_t index = net_.connects++;
        if (net_.onConnect) {
            net_.onConnect();
            if (!keepWaiting_()) {
                return nullptr;
            }
        }
        if (net_.connectFails || (net_.connectFailsFrom && index >= *net_.connectFailsFrom)) {
            return nullptr;
        }
        return std::make_unique<FakeConnection>(net_, keepWaiting_);
    }

  private:
    FakeInternet& net_;
    KeepWaiting keepWaiting_;
};

}  // namespace

std::unique_ptr<InternetSession> FakeInternet::OpenSession(const std::string& agent,
                                                           KeepWaiting keepWaiting) {
    log.push_back("session:" + agent);
    if (sessionFails) {
        return nullptr;
    }
    return std::make_unique<FakeSession>(*this, std::move(keepWaiting));
}

}  // namespace quindle::test
