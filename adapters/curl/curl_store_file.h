// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "adapters/curl/curl_transfer.h"

namespace quindle::curl {

// Blocks are staged and handed to curl in pieces of up to this much (4 KiB at a
// time is far slower than the curl tool on loopback). It is also the most that a
// write counts as written before curl has passed it to the socket: on a slow link,
// bytes held here would be counted long before they leave, and flatter the rate
// of a test that ends at its time limit. The socket bounds what it keeps unsent
// itself (see curl_transfer.cpp).
inline constexpr size_t kStageBytes = 64 * 1024;
// A write that finds no room lets curl send for at most this long, in slices, and
// then returns with what fitted, so the caller can pump its window.
inline constexpr auto kWriteBudget = std::chrono::milliseconds(25);
inline constexpr int kWriteSliceMs = 10;

// How the end of a stored file reaches the server.
enum class StoreEnd {
    // FTP: our side of the data connection is shut, and the server's reply is then
    // awaited on the control connection in slices.
    ShutDataConnection,
    // HTTP, SFTP: the body ends on the one connection, and the answer follows on it.
    EndOfBody,
    // FTPS: the data connection must end with TLS's own close (close_notify), or a
    // strict server throws the file away; only curl can send it. What was sent is
    // first left to be acknowledged, in slices; curl then closes the connection and
    // awaits the reply, which by then is on its way.
    TlsDataConnection,
};

// A file being stored through a transfer set up for it (its read function OnRead,
// its read data the file): the writes are staged and handed to curl as it asks.
class CurlStoreFile final : public RemoteFile {
  public:
    // confirmed: whether the server confirmed the file once the transfer has ended;
    // without it, the transfer's success.
    CurlStoreFile(CurlTransfer& transfer, StoreEnd end, std::function<bool()> confirmed = {})
        : transfer_(transfer), end_(end), confirmed_(std::move(confirmed)), stage_(kStageBytes) {}
    ~CurlStoreFile() override {
        if (!closed_) {
            transfer_.Detach();  // abandons the store at once
        }
    }

    // Starts the store and waits until accepted() holds (the server is ready for the
    // file); without it, until curl first asks for the file's bytes.
    bool Open(const std::function<bool()>& accepted = {});
    // Open in two steps: the request started (Begin of its transfer), then awaited.
    bool Begin() { return transfer_.Begin(); }
    bool AwaitOpen(const std::function<bool()>& accepted = {});
    // Hands the block (or what fits of it) to the stage, letting curl send first
    // when there is no room.
    WriteResult Write(std::span<const std::byte> block) override;
    WriteResult WriteWhatFits(std::span<const std::byte> block) override;
    bool Finish() override;
    bool Close() override;
    StoreProgress Progress() const override;
    std::optional<TcpFigures> Tcp() const override;

    static size_t OnRead(char* data, size_t size, size_t count, void* self);

  private:
    size_t Room() const { return stage_.size() - stageEnd_; }
    bool StageFull() const { return stageEnd_ - begin_ == stage_.size(); }
    // Bytes the caller handed over that have not reached the socket yet.
    uint64_t HeldBack() const;
    // How much a write may stage now: what fits behind the staged bytes, and no more
    // than keeps the bytes held back within kStageBytes.
    size_t Acceptable() const;
    void CompactStage();
    // Stages what fits of block now; curl takes it as it asks.
    size_t Stage(std::span<const std::byte> block);
    // Waits, in slices, for the server's verdict on the finished file.
    bool AwaitVerdict();
    // Waits, in slices, until the server's end has acknowledged every byte sent.
    bool AwaitAllAcknowledged();

    CurlTransfer& transfer_;
    const StoreEnd end_;
    const std::function<bool()> confirmed_;
    std::vector<std::byte> stage_;
    size_t begin_ = 0;
    size_t stageEnd_ = 0;
    bool bodyAsked_ = false;  // curl has asked for the file's bytes
    bool endOfFile_ = false;
    bool endOfData_ = false;                         // our side of the data connection is shut
    curl_socket_t controlSocket_ = CURL_SOCKET_BAD;  // where the FTP verdict comes
    std::optional<bool> finished_;                   // Finish() has run, and whether it could
    bool closed_ = false;
    bool kept_ = false;  // closed, and the server confirmed the file
    uint64_t accepted_ = 0;
    // The connection the file goes over, and what its peer had acknowledged before
    // the file began.
    curl_socket_t dataSocket_ = CURL_SOCKET_BAD;
    std::optional<uint64_t> acknowledgedBefore_;
};

// A store's file whose request is under way (StoreConnection::StartFileForWrite):
// Await waits until accepted() holds (see CurlStoreFile::Open), then runs opened.
class PendingCurlFile final : public PendingRemoteFile {
  public:
    PendingCurlFile(std::unique_ptr<CurlStoreFile> file, std::function<bool()> accepted,
                    std::function<void()> opened = {})
        : file_(std::move(file)), accepted_(std::move(accepted)), opened_(std::move(opened)) {}
    std::unique_ptr<RemoteFile> Await() override {
        if (!file_ || !file_->AwaitOpen(accepted_)) {
            return nullptr;
        }
        if (opened_) {
            opened_();
        }
        return std::move(file_);
    }

  private:
    std::unique_ptr<CurlStoreFile> file_;
    const std::function<bool()> accepted_;
    const std::function<void()> opened_;
};

}  // namespace quindle::curl
