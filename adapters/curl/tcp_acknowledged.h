// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>

#include "platform/internet_client.h"

namespace quindle::curl {

// How many bytes of the connection's outgoing stream the peer's TCP has acknowledged
// (Linux TCP_INFO), or nothing when the kernel does not say. The count may include
// one for the SYN of a connection we opened, depending on the kernel: callers take
// a reading before sending and count from there.
std::optional<uint64_t> TcpBytesAcknowledged(int socket);

// How many of the bytes written to the connection its peer's TCP has not acknowledged
// yet (waiting to be sent, or in flight), or nothing when the kernel does not say.
std::optional<uint64_t> TcpBytesNotAcknowledged(int socket);

// Whether the peer has closed its side of the connection (its FIN has come), without
// waiting.
bool TcpPeerClosed(int socket);

// The kernel's round trip of the connection and its retransmitted segments. A sender's
// is the smoothed round trip of its data; a receiver sends none, so its own estimate
// from the data coming in stands for it.
std::optional<TcpFigures> TcpFiguresOf(int socket, bool receiving);

}  // namespace quindle::curl
