// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/file_io.h"

namespace quindle {
namespace {

// Our bytes end where the file offset stands: take them back off the end, unless
// another program has appended after them since.
void TakeBackPartialText(int fd, size_t written) {
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat info {};
    if (written == 0 || end < static_cast<off_t>(written) || ::fstat(fd, &info) != 0 ||
        info.st_size != end) {
        return;
    }
    if (::ftruncate(fd, end - static_cast<off_t>(written)) != 0) {
        return;  // nothing more to try: the caller says the text was not written
    }
}

// A file this append made goes again when nothing could be written to it, unless
// another program has written to it or put another file in its place since.
void RemoveIfStillEmpty(const std::string& path, int fd) {
    struct stat ours {};
    struct stat there {};
    if (::fstat(fd, &ours) == 0 && ours.st_size == 0 && ::stat(path.c_str(), &there) == 0 &&
        there.st_dev == ours.st_dev && there.st_ino == ours.st_ino) {
        ::unlink(path.c_str());
    }
}

}  // namespace

bool AppendWhole(const std::string& path, std::string_view text) {
    // O_APPEND places each write at the end of the file as one step, so the text of
    // another program appending at the same moment lands before or after ours.
    // O_NONBLOCK: a pipe in the file's place that nobody reads must not hang us.
    constexpr int kAppend = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    // Made with O_EXCL when absent, so that a failed append knows the file is its own
    // and leaves no empty file where there was none.
    int fd = ::open(path.c_str(), kAppend);
    bool made = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), kAppend | O_CREAT | O_EXCL, 0644);
        made = fd >= 0;
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(path.c_str(), kAppend | O_CREAT, 0644);  // made meanwhile, or a link
        }
    }
    if (fd < 0) {
        return false;
    }
    const size_t sent = WriteAll(fd, text);
    const bool written = sent == text.size();
    if (!written) {
        TakeBackPartialText(fd, sent);
        if (made) {
            RemoveIfStillEmpty(path, fd);
        }
    }
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

}  // namespace quindle
