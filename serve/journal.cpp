// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/journal.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/file_io.h"

namespace quindle {

struct Journal::State {
    const int fd;
    const size_t mostWaitingLines;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> waiting;
    uint64_t dropped = 0;
    uint64_t droppedSaid = 0;
    bool stopping = false;
    bool finished = false;
    std::thread writer;

    // The writer's loop: takes what is waiting and writes it without the lock held, so
    // that a blocked write holds up only this thread.
    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return stopping || !waiting.empty(); });
            if (waiting.empty()) {
                break;  // stopping, and everything written
            }
            std::deque<std::string> lines;
            lines.swap(waiting);
            const uint64_t newlyDropped = dropped - droppedSaid;
            droppedSaid = dropped;
            lock.unlock();
            if (newlyDropped > 0) {
                WriteAll(fd, "quindle --serve: " + std::to_string(newlyDropped) +
                                 " journal lines dropped: the journal's reader was too slow\n");
            }
            for (const std::string& line : lines) {
                WriteAll(fd, line);
            }
            lock.lock();
        }
        finished = true;
        changed.notify_all();
    }
};

Journal::Journal(int fd, size_t mostWaitingLines)
    : state_(std::make_shared<State>(fd, mostWaitingLines)) {
    // The thread holds the state, so that one left behind by Stop() still has it.
    state_->writer = std::thread([state = state_] { state->Run(); });
}

Journal::~Journal() {
    Stop();
}

void Journal::Write(std::string line) {
    const std::lock_guard lock(state_->mutex);
    if (state_->stopping) {
        return;
    }
    if (state_->waiting.size() >= state_->mostWaitingLines) {
        ++state_->dropped;
        return;
    }
    state_->waiting.push_back(std::move(line));
    state_->changed.notify_all();
}

uint64_t Journal::Dropped() const {
    const std::lock_guard lock(state_->mutex);
    return state_->dropped;
}

void Journal::Stop(std::chrono::milliseconds wait) {
    std::unique_lock lock(state_->mutex);
    if (!state_->writer.joinable()) {
        return;
    }
    state_->stopping = true;
    state_->changed.notify_all();
    const bool finished = state_->changed.wait_for(lock, wait, [&] { return state_->finished; });
    std::thread writer = std::move(state_->writer);
    lock.unlock();
    if (finished) {
        writer.join();
    } else {
        writer.detach();
    }
}

}  // namespace quindle
