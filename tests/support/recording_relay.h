// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace quindle::test {

// A man in the middle for tests: a TCP relay on 127.0.0.1 to a port of the same host
// that keeps what went through it, both ways, to see what an eavesdropper on the
// path would read. It keeps the first kKeptBytes of each connection's traffic.
class RecordingRelay {
  public:
    explicit RecordingRelay(uint16_t target);
    ~RecordingRelay();
    RecordingRelay(const RecordingRelay&) = delete;
    RecordingRelay& operator=(const RecordingRelay&) = delete;

    uint16_t Port() const { return port_; }
    // Everything kept so far.
    std::string Seen() const;

    static constexpr size_t kKeptBytes = 1 << 20;

  private:
    void AcceptLoop();
    void Relay(int client) const;
    void Keep(const char* data, size_t size, size_t& keptOfConnection) const;

    const uint16_t target_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::string seen_;
    std::thread acceptor_;
};

}  // namespace quindle::test
