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
    // start: where in the file the first block begins.
    LineSplitter(uint64_t start, bool startsInsideALine, uint64_t longest, const OnLine& onLine)
        : passingOver_(startsInsideALine),
          longest_(longest),
          position_(start),
          lineStart_(start),
          onLine_(onLine) {}

    void Take(std::string_view block) {
        while (!block.empty()) {
            const size_t lineFeed = block.find('\n');
            const bool ends = lineFeed != std::string_view::npos;
            const std::string_view piece = block.substr(0, lineFeed);
            TakePiece(piece, ends);
            position_ += piece.size() + (ends ? 1 : 0);
            if (ends) {
                lineStart_ = position_;
            }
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
                onLine_(lineStart_, std::nullopt);
            }
            passingOver_ = !ends;
        } else if (ends && pending_.empty()) {
            onLine_(lineStart_, piece);
        } else if (ends) {
            Gather(piece);
            onLine_(lineStart_, pending_);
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
    uint64_t position_ = 0;   // of the next byte taken
    uint64_t lineStart_ = 0;  // of the line being taken
    std::string pending_;
    const OnLine& onLine_;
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

bool ForEachLine(int fd, uint64_t from, uint64_t end, uint64_t longest, const OnLine& onLine) {
    // Starting on the byte before from tells whether from begins a line.
    LineSplitter lines(from > 0 ? from - 1 : 0, from > 0, longest, onLine);
    return ForEachBlock(fd, from > 0 ? from - 1 : 0, end,
                        [&lines](std::string_view block) { lines.Take(block); });
}

std::optional<std::string> LineAt(int fd, uint64_t offset, uint64_t longest) {
    std::string line;
    std::vector<char> block(kBlockBytes);
    while (line.size() <= longest) {
        const ssize_t count =
            pread(fd, block.data(), block.size(), static_cast<off_t>(offset + line.size()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return std::nullopt;  // a failure, or the end before a line feed
        }
        const std::string_view got(block.data(), static_cast<size_t>(count));
        const size_t lineFeed = got.find('\n');
        line += got.substr(0, lineFeed);
        if (lineFeed != std::string_view::npos) {
            return line.size() <= longest ? std::optional(std::move(line)) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<uint64_t> LastLineStart(int fd, uint64_t end, uint64_t before, uint64_t longest) {
    // The line ends at the last line feed before `before`; it starts after the one
    // before that, or at the file's start.
    std::vector<char> block(kBlockBytes);
    std::optional<uint64_t> lineEnd;
    for (uint64_t at = std::min(end, before); at > 0;) {
        const uint64_t from = at > block.size() ? at - block.size() : 0;
        const ssize_t count =
            pread(fd, block.data(), static_cast<size_t>(at - from), static_cast<off_t>(from));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count != static_cast<ssize_t>(at - from)) {
            return std::nullopt;
        }
        for (uint64_t i = at; i > from; --i) {
            if (block[static_cast<size_t>(i - 1 - from)] != '\n') {
                continue;
            }
            if (lineEnd) {
                return i;
            }
            lineEnd = i - 1;
        }
        if (lineEnd && *lineEnd - from > longest) {
            return std::nullopt;
        }
        at = from;
    }
    return lineEnd ? std::optional<uint64_t>(0) : std::nullopt;
}

}  // namespace quindle
