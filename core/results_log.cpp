#include "core/results_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_io.h"

namespace quindle {
namespace {

constexpr char kLineEnd[] = "\r\n";

std::string RateLine(const char* label, bool tested, const char* notPerformed,
                     const std::string& kbps, const std::string& KBs, const char* lineEnd) {
    if (!tested) {
        return std::string(notPerformed) + lineEnd;
    }
    return label + kbps + "   (" + KBs + ")" + lineEnd;
}

// A full disk can stop an entry part way; the next entry would then follow half a
// one. Our bytes end where the file offset stands: take them back off the end,
// unless another program has appended after them since.
void TakeBackPartialEntry(int fd, size_t written) {
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat info {};
    if (written == 0 || end < static_cast<off_t>(written) || ::fstat(fd, &info) != 0 ||
        info.st_size != end) {
        return;
    }
    if (::ftruncate(fd, end - static_cast<off_t>(written)) != 0) {
        return;  // nothing more to try: the warning names the log
    }
}

}  // namespace

std::string FormatRateLines(const LogEntryTexts& texts, const char* lineEnd) {
    return RateLine("Download Speed: ", texts.downloadTested, "Download Speed Test Not Performed",
                    texts.kbpsDown, texts.KBsDown, lineEnd) +
           RateLine("Upload Speed:   ", texts.uploadTested, "Upload Speed Test Not Performed",
                    texts.kbpsUp, texts.KBsUp, lineEnd);
}

std::string FormatLogEntry(const LogEntryTexts& texts) {
    return "Test performed on " + texts.date + " at " + texts.time + kLineEnd + kLineEnd +
           FormatRateLines(texts, kLineEnd) + std::string(71, '=') + kLineEnd;
}

bool AppendLogEntry(const std::string& path, const std::string& entry) {
    // O_APPEND places each write at the end of the file as one step, so the entry of
    // another program appending at the same moment lands before or after ours.
    // O_NONBLOCK: a pipe in the log's place that nobody reads must not hang the window.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        return false;
    }
    const size_t sent = WriteAll(fd, entry);
    const bool written = sent == entry.size();
    if (!written) {
        TakeBackPartialEntry(fd, sent);
    }
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

}  // namespace quindle
