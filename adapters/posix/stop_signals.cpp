// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/posix/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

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

bool IgnoredAtStart(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The signals the program was started to ignore (nohup, a background job of a
// shell without job control) stay ignored.
void SetAction(void (*handler)(int), const bool (&handled)[std::size(kStopSignals)]) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A wait in poll() or read() comes back with EINTR and is simply retried.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (handled[i]) {
            ::sigaction(kStopSignals[i], &action, nullptr);
        }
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
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        handled_[i] = !IgnoredAtStart(kStopSignals[i]);
    }
    SetAction(&OnStopSignal, handled_);
}

StopSignals::~StopSignals() {
    if (readFd_ < 0) {
        return;
    }
    SetAction(SIG_DFL, handled_);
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
        SetAction(SIG_DFL, handled_);
    }
    return byte;
}

}  // namespace quindle
