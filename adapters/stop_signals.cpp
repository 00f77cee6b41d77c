#include "adapters/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace quindle {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

int writeFd = -1;

void OnStopSignal(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a pending stop; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeFd, &byte, 1);
    errno = savedErrno;
}

void SetAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A wait in poll() or read() comes back with EINTR and is simply retried.
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

StopSignals::StopSignals() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // no pipe: the signals keep their default action
    }
    readFd_ = fds[0];
    writeFd = fds[1];
    SetAction(&OnStopSignal);
}

StopSignals::~StopSignals() {
    if (readFd_ < 0) {
        return;
    }
    SetAction(SIG_DFL);
    ::close(readFd_);
    ::close(writeFd);
    writeFd = -1;
}

int StopSignals::Take() {
    unsigned char byte = 0;
    if (readFd_ < 0 || ::read(readFd_, &byte, 1) != 1) {
        return 0;
    }
    if (received_ == 0) {
        received_ = byte;
        SetAction(SIG_DFL);
    }
    return byte;
}

}  // namespace quindle
