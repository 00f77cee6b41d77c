// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the process holds open, read from /proc: a case that leaves a thread or a
// descriptor behind shows as a count above the one taken before it. Qt's thread pool
// starts and retires its threads (each with the eventfd of its event loop) as it
// likes; those are not counted.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace quindle::test {

struct OpenResources {
    // What each descriptor points at, and the name of each thread, for the message.
    std::vector<std::string> descriptors;
    std::vector<std::string> threads;

    size_t PooledThreads() const {
        size_t pooled = 0;
        for (const auto& name : threads) {
            pooled += name == "Thread (pooled)" ? 1 : 0;
        }
        return pooled;
    }
    // Nothing more open than in before. Fewer is no leak: a thread an earlier case
    // started (an abandoned size lookup) may end while this one runs.
    bool NoMoreThan(const OpenResources& before) const {
        return descriptors.size() - PooledThreads() <=
                   before.descriptors.size() - before.PooledThreads() &&
               threads.size() - PooledThreads() <= before.threads.size() - before.PooledThreads();
    }
};

inline OpenResources CurrentResources() {
    namespace fs = std::filesystem;
    OpenResources now;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        now.descriptors.push_back(fs::read_symlink(entry.path(), error).string());
    }
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(entry.path() / "comm"), name);
        now.threads.push_back(name);
    }
    return now;
}

// What is open once a thread that has just been joined is gone from /proc as well
// (the kernel lists it a moment longer than the join takes): read again for up to a
// second while there is more than before.
inline OpenResources SettledResources(const OpenResources& before) {
    OpenResources now = CurrentResources();
    for (int attempt = 0; attempt < 100 && !now.NoMoreThan(before); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        now = CurrentResources();
    }
    return now;
}

inline bool NoMoreOpenThan(const OpenResources& now, const OpenResources& before) {
    return now.NoMoreThan(before);
}

inline void PrintTo(const OpenResources& r, std::ostream* out) {
    *out << r.descriptors.size() << " descriptors (";
    for (const auto& d : r.descriptors) {
        *out << d << " ";
    }
    *out << "), " << r.threads.size() << " threads (";
    for (const auto& t : r.threads) {
        *out << t << " ";
    }
    *out << ")";
}

}  // namespace quindle::test
