// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/connection_watch.h"

#include <sys/socket.h>

namespace quindle {

namespace {

using namespace std::chrono_literals;

// How often the deadlines are looked at: how late a cut may come.
constexpr auto kLookEvery = 200ms;

}  // namespace

ConnectionWatch::ConnectionWatch(const FarEndLimits& limits)
    : limits_(limits), thread_([this] { Run(); }) {}

ConnectionWatch::~ConnectionWatch() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void ConnectionWatch::Opened(WatchedConnection& connection) {
    const std::lock_guard lock(mutex_);
    connection.waitingSince = WatchedConnection::Clock::now();
    connections_.insert(&connection);
}

// The library calls it before it closes the socket: once it returns, the watch no
// longer shuts down a descriptor that may by then be another connection's.
void ConnectionWatch::Closed(WatchedConnection& connection) {
    const std::lock_guard lock(mutex_);
    connections_.erase(&connection);
}

void ConnectionWatch::RequestBegan(WatchedConnection& connection) {
    const std::lock_guard lock(mutex_);
    connection.inRequest = true;
    connection.moved = 0;
    connection.movedAtSpanStart = 0;
    connection.spanStarted = WatchedConnection::Clock::now();
}

void ConnectionWatch::RequestEnded(WatchedConnection& connection) {
    const std::lock_guard lock(mutex_);
    connection.inRequest = false;
    connection.waitingSince = WatchedConnection::Clock::now();
}

void ConnectionWatch::Look(WatchedConnection& connection,
                           WatchedConnection::Clock::time_point now) {
    if (connection.cutAs != Ending::kComplete) {
        return;
    }
    Ending cut = Ending::kComplete;
    if (!connection.inRequest) {
        if (now - connection.waitingSince > std::chrono::seconds(limits_.headSeconds)) {
            cut = Ending::kTimedOut;
        }
    } else if (now - connection.spanStarted >= std::chrono::seconds(limits_.minRateGraceSeconds)) {
        const uint64_t moved = connection.moved;
        if (moved - connection.movedAtSpanStart <
            limits_.minBytesPerSecond * limits_.minRateGraceSeconds) {
            cut = Ending::kTooSlow;
        }
        connection.movedAtSpanStart = moved;
        connection.spanStarted = now;
    }
    if (cut != Ending::kComplete) {
        connection.cutAs = cut;
        ::shutdown(connection.fd, SHUT_RDWR);
    }
}

void ConnectionWatch::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, kLookEvery, [&] { return stopping_; })) {
        const auto now = WatchedConnection::Clock::now();
        for (WatchedConnection* connection : connections_) {
            Look(*connection, now);
        }
    }
}

}  // namespace quindle
