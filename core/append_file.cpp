// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

bool AppendWhole(const std::string& path, std::string_view text) {
    // O_APPEND places each write at the end of the file as one step, so the text of
    // another program appending at the same moment lands before or after ours.
    // O_NONBLOCK: a pipe in the file's place that nobody reads must not hang us.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        return false;
    }
    const size_t sent = WriteAll(fd, text);
    const bool written = sent == text.size();
    if (!written) {
        TakeBackPartialText(fd, sent);
    }
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

}  // namespace quindle
