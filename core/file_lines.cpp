// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/file_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace quindle {
namespace {

constexpr size_t kBlockBytes = 1 << 20;

// Blocks into lines: a line within one block is handed as a view into it; only one
// that spans blocks is gathered.
class LineSplitter {
  public:
    LineSplitter(bool startsInsideALine, uint64_t longest,
                 const std::function<void(std::optional<std::string_view>)>& onLine)
        : passingOver_(startsInsideALine), longest_(longest), onLine_(onLine) {}

    void Take(std::string_view block) {
        while (!block.empty()) {
            const size_t lineFeed = block.find('\n');
            const bool ends = lineFeed != std::string_view::npos;
            TakePiece(block.substr(0, lineFeed), ends);
            block = ends ? block.substr(lineFeed + 1) : std::string_view();
        }
    }

  private:
    void TakePiece(std::string_view piece, bool ends) {
        if (!passingOver_ && pending_.size() + piece.size() > longest_) {
            passingOver_ = tooLong_ = true;
            std::string().swap(pending_);
        }
        if (passingOver_) {
            if (ends && std::exchange(tooLong_, false)) {
                onLine_(std::nullopt);
            }
            passingOver_ = !ends;
        } else if (ends && pending_.empty()) {
            onLine_(piece);
        } else if (ends) {
            Gather(piece);
            onLine_(pending_);
            pending_.clear();
        } else {
            Gather(piece);
        }
    }

    // Grows as a string does, but never past the longest line that is held.
    void Gather(std::string_view piece) {
        const size_t needed = pending_.size() + piece.size();
        if (needed > pending_.capacity()) {
            pending_.reserve(static_cast<size_t>(
                std::min<uint64_t>(std::max(needed, 2 * pending_.capacity()), longest_)));
        }
        pending_ += piece;
    }

    bool passingOver_ = false;
    bool tooLong_ = false;  // what is passed over is a line of its own, too long
    uint64_t longest_ = 0;
    std::string pending_;
    const std::function<void(std::optional<std::string_view>)>& onLine_;
};

}  // namespace

bool ForEachBlock(int fd, uint64_t from, uint64_t end,
                  const std::function<void(std::string_view)>& onBlock) {
    std::vector<char> block(kBlockBytes);
    for (uint64_t at = from; at < end;) {
        const ssize_t count = pread(fd, block.data(), std::min<uint64_t>(block.size(), end - at),
                                    static_cast<off_t>(at));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            break;
        }
        onBlock(std::string_view(block.data(), static_cast<size_t>(count)));
        at += static_cast<uint64_t>(count);
    }
    return true;
}

bool ForEachLine(int fd, uint64_t from, uint64_t end, uint64_t longest,
                 const std::function<void(std::optional<std::string_view>)>& onLine) {
    // Starting on the byte before from tells whether from begins a line.
    LineSplitter lines(from > 0, longest, onLine);
    return ForEachBlock(fd, from > 0 ? from - 1 : 0, end,
                        [&lines](std::string_view block) { lines.Take(block); });
}

}  // namespace quindle
