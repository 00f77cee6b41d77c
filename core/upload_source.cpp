// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/upload_source.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quindle {

namespace {

constexpr size_t kLocalReadAheadBytes = 256 * 1024;

}  // namespace

// The local file and its length, or nothing when it cannot be read.
UploadSource::LocalFile UploadSource::OpenLocalFile(const std::string& path, uint64_t& length) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    length = std::filesystem::file_size(path, error);
    if (error) {
        return nullptr;
    }
    LocalFile file(std::fopen(path.c_str(), "rb"),
                   FileCloser{std::make_unique<char[]>(kLocalReadAheadBytes)});
    if (file) {
        // Blocks are 4096 bytes, the size of the stream's own buffer, so without a
        // larger one every block would be a system call of its own.
        std::setvbuf(file.get(), file.get_deleter().readAhead.get(), _IOFBF, kLocalReadAheadBytes);
    }
    return file;
}

bool UploadSource::Open(const std::string& localPath, int64_t uploadSize) {
    if (uploadSize > 0) {
        length_ = static_cast<uint64_t>(uploadSize);
        data_.emplace();
        return true;
    }
    file_ = OpenLocalFile(localPath, length_);
    return file_ != nullptr;
}

size_t UploadSource::Read(std::span<std::byte> block) {
    if (file_) {
        return std::fread(block.data(), 1, block.size(), file_.get());
    }
    const size_t n = std::min<uint64_t>(block.size(), length_ - generated_);
    data_->Fill(block.first(n));
    generated_ += n;
    return n;
}

}  // namespace quindle
