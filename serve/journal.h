// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The journal's lines, written by a thread of its own: the server hands a line over and
// goes on, whatever the reader does. A reader that does not keep up (a pager, a paused
// terminal, a pipe nobody reads) loses lines, never the server; the loss is counted and
// said in the journal once it moves again.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quindle {

class Journal {
  public:
    static constexpr size_t kMostWaitingLines = 4096;

    // Writes to fd, which stays open as long as the process.
    explicit Journal(int fd, size_t mostWaitingLines = kMostWaitingLines);
    // Stop(), with its default wait.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Never waits for the reader; a line that finds the queue full is dropped and counted.
    void Write(std::string line);
    uint64_t Dropped() const;

    // Writes what is waiting and ends the thread, waiting at most wait for it; a thread
    // still held by its reader then is left to end with the process.
    void Stop(std::chrono::milliseconds wait = std::chrono::milliseconds(500));

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace quindle
