// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/recording_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace quindle::test {

namespace {

constexpr int kPollMs = 50;

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

RecordingRelay::RecordingRelay(uint16_t target) : target_(target) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

RecordingRelay::~RecordingRelay() {
    stopping_ = true;
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

std::string RecordingRelay::Seen() const {
    const std::lock_guard lock(mutex_);
    return seen_;
}

void RecordingRelay::AcceptLoop() {
    std::vector<std::thread> relays;
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) <= 0) {
            continue;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            relays.emplace_back([this, client] { Relay(client); });
        }
    }
    for (std::thread& relay : relays) {
        relay.join();
    }
}

// Copies both ways until either side closes or the relay stops.
void RecordingRelay::Relay(int client) const {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(target_);
    if (server < 0 ||
        ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0) {
            ::close(server);
        }
        return;
    }
    size_t kept = 0;
    std::vector<char> buffer(64 * 1024);
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    bool open = true;
    while (open && !stopping_) {
        if (::poll(ends, 2, kPollMs) <= 0) {
            continue;
        }
        for (int side = 0; side < 2 && open; ++side) {
            if ((ends[side].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            const ssize_t n = ::read(ends[side].fd, buffer.data(), buffer.size());
            if (n <= 0) {
                open = false;
                break;
            }
            Keep(buffer.data(), static_cast<size_t>(n), kept);
            const int other = ends[1 - side].fd;
            for (ssize_t sent = 0; sent < n && open;) {
                const ssize_t w =
                    ::write(other, buffer.data() + sent, static_cast<size_t>(n - sent));
                open = w > 0;
                sent += std::max<ssize_t>(w, 0);
            }
        }
    }
    ::close(client);
    ::close(server);
}

void RecordingRelay::Keep(const char* data, size_t size, size_t& keptOfConnection) const {
    const size_t n = std::min(size, kKeptBytes - std::min(keptOfConnection, kKeptBytes));
    keptOfConnection += n;
    const std::lock_guard lock(mutex_);
    seen_.append(data, n);
}

}  // namespace quindle::test
