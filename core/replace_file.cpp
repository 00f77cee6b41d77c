// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "base/file_io.h"
#include "base/program_paths.h"

namespace quindle {
namespace {

// A new name beside path, opened with O_EXCL so that no existing file or link is
// written through.
int CreateBeside(const std::string& path, mode_t mode, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + "." + std::to_string(random()) + ".tmp";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

}  // namespace

bool ReplaceFileWhole(const std::string& path, std::string_view text, mode_t mode,
                      const std::function<bool(int fd)>& prepare) {
    std::string temporary;
    FileDescriptor file(CreateBeside(path, mode, temporary));
    if (file.Get() < 0) {
        return false;
    }
    bool written = WriteAll(file.Get(), text) == text.size();
    written = written && (!prepare || prepare(file.Get()));
    written = written && fsync(file.Get()) == 0;
    written = file.Close() && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    FileDescriptor folder(open(ProgramDirectoryOf(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (folder.Get() >= 0) {
        fsync(folder.Get());  // makes the rename itself durable; the file is whole either way
    }
    return true;
}

}  // namespace quindle
