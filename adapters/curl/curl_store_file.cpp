// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_store_file.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "adapters/curl/tcp_acknowledged.h"

namespace quindle::curl {

bool CurlStoreFile::Open(const std::function<bool()>& accepted) {
    return transfer_.Begin() && AwaitOpen(accepted);
}

bool CurlStoreFile::AwaitOpen(const std::function<bool()>& accepted) {
    const auto ready = [&] { return accepted ? accepted() : bodyAsked_; };
    if (!transfer_.RunUntil(ready)) {
        return false;
    }
    if (!ready() || transfer_.Done()) {
        return false;
    }
    // Nothing of the file has been sent yet: the read callback pauses until a write.
    dataSocket_ = transfer_.NewestSocket();
    if (dataSocket_ != CURL_SOCKET_BAD) {
        acknowledgedBefore_ = TcpBytesAcknowledged(dataSocket_);
    }
    return true;
}

StoreProgress CurlStoreFile::Progress() const {
    // A store the server confirmed has taken everything.
    if (kept_) {
        return {accepted_, true};
    }
    // Once the transfer has ended its socket may be closed, and the number reused.
    if (!acknowledgedBefore_ || transfer_.Done() || transfer_.NewestSocket() != dataSocket_) {
        return {};
    }
    StoreProgress progress;
    const auto acknowledged = TcpBytesAcknowledged(dataSocket_);
    if (acknowledged && *acknowledged >= *acknowledgedBefore_) {
        progress.acknowledged = std::min(*acknowledged - *acknowledgedBefore_, accepted_);
        // Over TLS (FTPS) or SSH the connection's bytes are records, a little more
        // than the file's: of what left our hands, only what is no longer queued at
        // the socket has been acknowledged. Bytes still in the stage never left.
        const uint64_t sent = accepted_ - HeldBack();
        const auto queued = TcpBytesNotAcknowledged(dataSocket_);
        if (queued) {
            progress.acknowledged =
                std::min(*progress.acknowledged, sent - std::min(sent, *queued));
        }
    }
    // The server closes the data connection once it has read the file to its end,
    // which comes only after ours is closed (Close()).
    progress.serverHasAll = endOfData_ && TcpPeerClosed(dataSocket_);
    return progress;
}

std::optional<TcpFigures> CurlStoreFile::Tcp() const {
    // As for Progress: the number may be another socket's once the transfer has ended.
    if (dataSocket_ == CURL_SOCKET_BAD || transfer_.Done() ||
        transfer_.NewestSocket() != dataSocket_) {
        return std::nullopt;
    }
    return TcpFiguresOf(dataSocket_, false);
}

WriteResult CurlStoreFile::Write(std::span<const std::byte> block) {
    if (transfer_.Done()) {
        return {false, 0};
    }
    size_t acceptable = Acceptable();
    if (acceptable == 0) {
        CompactStage();
        transfer_.Resume();
        const auto deadline = std::chrono::steady_clock::now() + kWriteBudget;
        transfer_.Perform();
        while ((StageFull() || HeldBack() >= kStageBytes) && !transfer_.Done() &&
               std::chrono::steady_clock::now() < deadline) {
            transfer_.WaitSlice(kWriteSliceMs);
        }
        if (transfer_.Done()) {
            return {false, 0};
        }
    }
    return {true, Stage(block)};
}

WriteResult CurlStoreFile::WriteWhatFits(std::span<const std::byte> block) {
    if (transfer_.Done()) {
        return {false, 0};
    }
    const size_t n = Stage(block);
    transfer_.Resume();  // curl sends it at the session's next perform
    return {true, n};
}

size_t CurlStoreFile::Stage(std::span<const std::byte> block) {
    if (Acceptable() == 0) {
        CompactStage();  // the room curl has taken is at the front
    }
    const size_t n = std::min(Acceptable(), block.size());
    std::memcpy(stage_.data() + stageEnd_, block.data(), n);
    stageEnd_ += n;
    accepted_ += n;
    return n;
}

uint64_t CurlStoreFile::HeldBack() const {
    curl_off_t sent = 0;
    if (curl_easy_getinfo(transfer_.Easy(), CURLINFO_SIZE_UPLOAD_T, &sent) != CURLE_OK) {
        sent = 0;  // unknown: everything counts as held back, so nothing more is staged
    }
    return accepted_ - std::min<uint64_t>(accepted_, static_cast<uint64_t>(sent));
}

size_t CurlStoreFile::Acceptable() const {
    return std::min<uint64_t>(Room(), kStageBytes - std::min<uint64_t>(HeldBack(), kStageBytes));
}

bool CurlStoreFile::Finish() {
    if (finished_) {
        return *finished_;
    }
    finished_ = false;
    // Let curl send what is staged until it asks for more.
    transfer_.Resume();
    if (!transfer_.RunUntil([this] { return transfer_.Paused(); })) {
        return false;  // not sent in time; the destructor abandons the store
    }
    if (transfer_.Done()) {
        finished_ = true;
        return true;
    }
    if (end_ == StoreEnd::ShutDataConnection) {
        // curl would wait for the server's verdict in one blocking call, as long as
        // the socket buffers take to drain. Ending the data connection here and
        // waiting for the reply in slices keeps the caller's window alive.
        const curl_socket_t data = transfer_.NewestSocket();
        controlSocket_ = transfer_.NewestSocket(data);
        if (data != CURL_SOCKET_BAD && controlSocket_ != CURL_SOCKET_BAD) {
            ::shutdown(data, SHUT_WR);
            endOfData_ = true;
        }
    } else {
        if (end_ == StoreEnd::TlsDataConnection && !AwaitAllAcknowledged()) {
            return false;
        }
        endOfFile_ = true;  // the body ends at curl's next read
        transfer_.Resume();
    }
    finished_ = true;
    return true;
}

bool CurlStoreFile::AwaitAllAcknowledged() {
    const curl_socket_t data = transfer_.NewestSocket();
    if (data == CURL_SOCKET_BAD || data != dataSocket_) {
        return true;  // nothing to wait on: curl's own close follows at once
    }
    return transfer_.RunUntil(
        [data] { return TcpBytesNotAcknowledged(data).value_or(0) == 0 || TcpPeerClosed(data); });
}

bool CurlStoreFile::Close() {
    if (!Finish() || (!transfer_.Done() && !AwaitVerdict())) {
        return false;
    }
    closed_ = true;
    kept_ = confirmed_ ? confirmed_() : transfer_.Succeeded();
    return kept_;
}

bool CurlStoreFile::AwaitVerdict() {
    if (endOfData_ && !transfer_.WaitReadable(controlSocket_)) {
        return false;
    }
    endOfFile_ = true;
    transfer_.Resume();
    return transfer_.RunUntil([] { return false; });
}

void CurlStoreFile::CompactStage() {
    if (begin_ > 0) {
        std::memmove(stage_.data(), stage_.data() + begin_, stageEnd_ - begin_);
        stageEnd_ -= begin_;
        begin_ = 0;
    }
}

size_t CurlStoreFile::OnRead(char* data, size_t size, size_t count, void* self) {
    auto& file = *static_cast<CurlStoreFile*>(self);
    file.bodyAsked_ = true;
    const size_t staged = file.stageEnd_ - file.begin_;
    if (staged == 0) {
        if (file.endOfFile_) {
            return 0;  // the end of the file
        }
        file.transfer_.NotePaused();
        return CURL_READFUNC_PAUSE;
    }
    const size_t n = std::min(size * count, staged);
    std::memcpy(data, file.stage_.data() + file.begin_, n);
    file.begin_ += n;
    if (file.begin_ == file.stageEnd_) {
        file.begin_ = file.stageEnd_ = 0;
    }
    return n;
}

}  // namespace quindle::curl
