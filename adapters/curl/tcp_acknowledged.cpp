// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/tcp_acknowledged.h"

// linux/tcp.h is the kernel's own tcp_info: the C library's copy in netinet/tcp.h stops
// before the byte counts. The two headers do not go together, so this file has only
// the kernel's.
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstddef>

namespace quindle::curl {

std::optional<uint64_t> TcpBytesAcknowledged(int socket) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
        return std::nullopt;
    }
    // An older kernel fills in less of the structure than this header knows.
    if (length < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked) {
        return std::nullopt;
    }
    return info.tcpi_bytes_acked;
}

std::optional<TcpFigures> TcpFiguresOf(int socket, bool receiving) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_total_retrans) + sizeof info.tcpi_total_retrans) {
        return std::nullopt;
    }
    const uint32_t rttUs = receiving ? info.tcpi_rcv_rtt : info.tcpi_rtt;
    if (rttUs == 0) {
        return std::nullopt;  // not measured yet
    }
    return TcpFigures{rttUs / 1000.0, info.tcpi_total_retrans};
}

std::optional<uint64_t> TcpBytesNotAcknowledged(int socket) {
    int queued = 0;
    if (::ioctl(socket, SIOCOUTQ, &queued) != 0 || queued < 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(queued);
}

bool TcpPeerClosed(int socket) {
    pollfd entry{socket, POLLRDHUP, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & (POLLRDHUP | POLLHUP)) != 0;
}

}  // namespace quindle::curl
