// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "headless/command_line.h"
#include "platform/content_length_lookup.h"
#include "platform/internet_client.h"
#include "platform/metrics_push.h"
#include "platform/secret_protector.h"
#include "platform/tick_counter.h"
#include "platform/user_locale.h"

namespace quindle {

class StopSignals;

// What a run without a window works with; the program's entry makes them.
struct HeadlessAdapters {
    StopSignals& stopSignals;  // made first, so that a signal from then on waits
    InternetClient& client;
    TickCounter& clock;
    UserLocale& locale;
    SecretProtector& protector;
    ContentLengthLookup downloadSize;
    MetricsPusher push;
};

// Exit statuses of a run without a window.
inline constexpr int kRunComplete = 0;
inline constexpr int kRunFailed = 1;      // a test failed, or ended incomplete before its limit
inline constexpr int kUsageError = 2;     // also a settings error, nothing configured included
inline constexpr int kStoppedBase = 128;  // + the signal that stopped it

// What keeps the settings file at path from being read, in the user's language, or
// nothing. A file that is not there is none unless the user named it: the usual place
// has none until the first write. Never waits, whatever is in the file's place.
std::optional<std::string> SettingsFileProblem(const std::string& path, bool named);

// `quindle --run`: the configured tests with the window's rules and no window (no GUI
// object, no GUI plugin), the results on stdout in the format asked for, the boxes'
// texts on stderr, the log entry as the window writes it. Returns the exit status.
// stdoutClosed: the program was started without a standard output (its results
// would be lost).
int RunHeadless(const CommandLine& line, const std::string& version, bool stdoutClosed,
                const HeadlessAdapters& adapters);

}  // namespace quindle
