// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The real main window over the real curl client and the steady clock (and the
// servers asked for a download's size as the program asks them), for faults
// that must be seen end to end: the boxes, the four result labels, the status line,
// how long a run takes, and what it leaves open.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/posix/steady_tick_counter.h"
#include "tests/support/main_window_fixture.h"
#include "tests/system/faults/resources.h"

namespace quindle::test {

// What the user sees once a run has returned.
struct VisibleOutcome {
    std::vector<std::string> events;  // beeps and boxes, in order
    std::string kbpsDown, KBsDown, kbpsUp, KBsUp;
    std::string status;
    std::chrono::milliseconds took{};
};

class RealWindowTest : public MainWindowTest {
  protected:
    RealWindowTest();

    // Writes the settings and applies them to the window (opened on first use).
    void Apply(const std::string& ini);
    // Settings of a download-only run of url; MaxTestTime 2, logging on, no latency
    // probes (the faults here are the transfers').
    void DownloadOnly(const std::string& url, uint32_t expectedBytes);
    // Settings of an upload-only run to 127.0.0.1:port; as DownloadOnly.
    void UploadOnly(uint16_t port, const std::string& user, const std::string& password,
                    const std::string& dir = "");

    // Clicks Start; `during`, when given, runs once from the window's event loop
    // after the given time, while the run is under way.
    VisibleOutcome Run(std::chrono::milliseconds after = {}, std::function<void()> during = {});
    // Clicks Start; `act` runs once from the window's event loop, `after` the status
    // line first reads `status`. The test fails if the status never showed.
    VisibleOutcome RunActingOnStatus(const std::string& status, std::chrono::milliseconds after,
                                     std::function<void()> act);

    // A short run against a server that closes at once, so the client, Qt and the
    // sanitizers have made whatever they keep for the life of the process.
    void WarmUp();

    CurlInternetClient curl;
    SteadyTickCounter steadyClock;
    std::string remoteName;
    std::string appliedSettings;  // the text Apply wrote
};

}  // namespace quindle::test
