// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A scripted internet client for tests that need no real server. It records every
// operation, including the closes its handles make when they are destroyed, so a
// test can check the order of opening and closing.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/internet_client.h"

namespace quindle::test {

class FakeInternet final : public InternetClient {
  public:
    std::unique_ptr<InternetSession> OpenSession(const std::string& agent,
                                                 KeepWaiting keepWaiting) override;

    // Sessions and downloads.
    bool sessionFails = false;
    bool urlFails = false;
    uint64_t bodySize = 0;
    size_t chunk = 4096;                  // the most one read delivers
    std::optional<uint64_t> readFailsAt;  // a read at this offset fails
    std::optional<uint64_t> stallAt;      // a read at this offset waits until given up
    // Several addresses opened at once: the body of the i-th, where given (else
    // bodySize), and the first that cannot be opened.
    std::vector<uint64_t> bodySizes;
    std::optional<size_t> urlFailsFrom;
    size_t urlsOpened = 0;

    // Latency probes: each answers at once with this round trip (nothing: lost), and
    // each connection says the kernel's figures are tcp; without probeRoundTripMs set
    // the client cannot probe.
    std::optional<std::optional<double>> probeRoundTripMs;
    std::optional<TcpFigures> tcp;
    std::vector<std::string> probed;     // the address of each probe started
    std::optional<size_t> probePending;  // the probe of this index never ends

    // Uploads.
    bool connectFails = false;
    std::optional<size_t> connectFailsFrom;  // several at once: the first that fails
    size_t connects = 0;
    bool openFileFails = false;
    std::optional<size_t> openFileFailsFrom;  // several at once: the first that fails
    size_t filesOpened = 0;
    uint64_t announcedSize = 0;             // the size the last store was opened with
    std::optional<uint64_t> writeFailsAt;   // a write that would pass this offset fails
    std::optional<uint64_t> writeStallsAt;  // a write at this offset waits until given up
    bool closeFileFails = false;
    // When set, closing the file waits in slices (onWait, then the caller's KeepWaiting)
    // until this says the server has answered, or the wait is given up.
    std::function<bool()> serverAnswered;
    std::optional<uint64_t> bytesAcknowledged;  // what the remote file says its peer acknowledged
    bool serverHasAll = false;                  // ... and that the peer has read it all
    int deletesRefused = 0;                     // the first so many deletes leave the file
    bool deleteUnreachable = false;             // ... and nothing accepted their connection
    bool throughProxy = false;
    std::optional<uint64_t> storedBytes;  // the server's answer to SIZE at the delete

    // Runs on every read and write (a test moves its clock or clicks Stop here), and on
    // every wait slice of a stall.
    std::function<void()> onTransfer;
    std::function<void()> onWait;
    // Run as a session waits for the network (a test moves its clock here).
    std::function<void()> onAwait;
    // Run as each login and each delete is asked; a caller's KeepWaiting that says no
    // after it gives the login or the delete up.
    std::function<void()> onConnect;
    std::function<void()> onDelete;

    size_t networkRounds = 0;  // the session let the network go on (AwaitNetwork, AdvanceNetwork)

    std::vector<std::string> log;
    uint64_t bytesWritten = 0;
    uint64_t readOffset = 0;  // of all the addresses opened
};

}  // namespace quindle::test
