// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quindle {

// SIGTERM (logout, kill), SIGINT (Ctrl+C) and SIGHUP (the terminal closed) turned
// into a byte on a pipe, so the program's own loop decides what a stop means: the
// handler does nothing but write. Once the loop has taken a signal, the three go
// back to their default action, so a second one ends the program at once. A signal
// the program was started to ignore (nohup) stays ignored.
class StopSignals {
  public:
    // Installs the handlers; one object per process.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Readable when a signal has come; for the event loop or poll().
    int ReadFd() const { return readFd_; }

    // The signal that came (SIGTERM, SIGINT or SIGHUP), or 0 when none is pending.
    // The first one taken restores the default actions.
    int Take();

    // The first signal taken, or 0.
    int Received() const { return received_; }

  private:
    int readFd_ = -1;
    int received_ = 0;
    bool handled_[3] = {};  // SIGTERM, SIGINT, SIGHUP: not ignored at start
};

}  // namespace quindle
