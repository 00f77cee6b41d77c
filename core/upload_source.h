// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/incompressible_data.h"

namespace quindle {

// What the upload sends: the program's own file, or, when a size is set, that many
// bytes that no compression on the way can shrink, for an upload as long as the
// link needs.
class UploadSource {
  public:
    // False when the program's file is to be sent and cannot be read.
    bool Open(const std::string& localPath, int64_t uploadSize);
    uint64_t Length() const { return length_; }
    // The next block; 0 at the end, or when the file cannot be read.
    size_t Read(std::span<std::byte> block);
    void Close() { file_.reset(); }

  private:
    // Closes the file, then lets go of the buffer the stream read ahead into.
    struct FileCloser {
        std::unique_ptr<char[]> readAhead;
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using LocalFile = std::unique_ptr<std::FILE, FileCloser>;
    static LocalFile OpenLocalFile(const std::string& path, uint64_t& length);

    LocalFile file_;
    std::optional<IncompressibleData> data_;
    uint64_t length_ = 0;
    uint64_t generated_ = 0;
};

}  // namespace quindle
