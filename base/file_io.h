// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace quindle {

// Closes a descriptor on every path out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    // Closes now; false when the close reports an error (data that did not reach the file).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

  private:
    int fd_;
};

// Writes data, carrying on after short writes and interrupted calls, until it is all
// written or the file takes no more. Returns how many bytes went out.
inline size_t WriteAll(int fd, std::string_view data) {
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t count = write(fd, data.data() + written, data.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        written += static_cast<size_t>(count);
    }
    return written;
}

// Opens /dev/null on each of descriptors 0, 1 and 2 that the program was started
// without, so that no file or pipe opened later takes its number and receives what
// was meant for it. Returns which were missing: bit 1 << fd.
inline int OpenMissingStandardDescriptors() {
    int missing = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            missing |= 1 << fd;
            // The lowest free number is fd itself: those below it are open by now.
            open("/dev/null", O_RDWR);
        }
    }
    return missing;
}

}  // namespace quindle
