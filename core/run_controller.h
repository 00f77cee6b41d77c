// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "base/program_paths.h"
#include "base/user_text.h"
#include "core/direction.h"
#include "core/latency.h"
#include "core/results_log.h"
#include "core/stop_request.h"
#include "core/test_settings.h"
#include "core/transfer.h"
#include "platform/content_length_lookup.h"
#include "platform/internet_client.h"
#include "platform/notifier.h"
#include "platform/progress_view.h"
#include "platform/tick_counter.h"
#include "platform/user_locale.h"

namespace quindle {

// What a front end shows of a run: the window's labels and bars, or a terminal.
class RunDisplay {
  public:
    virtual ~RunDisplay() = default;
    // The four result texts, cleared as a run starts.
    virtual void ClearResults() = 0;
    // The status line, shown at once.
    virtual void ShowStatus(const std::string& text) = 0;
    // The view the test of that direction drives; used until the next call.
    virtual ProgressView& ProgressOf(Direction direction) = 0;
    // Runs pending events between the tests, where a late Stop click is handled.
    virtual void Pump() = 0;
    virtual void ShowResult(Direction direction, const std::string& bitRate,
                            const std::string& byteRate) = 0;
    // The countdown, cleared as a run ends.
    virtual void ClearTimeLeft() = 0;
};

// One direction of a finished run.
struct DirectionOutcome {
    bool performed = false;  // switched on, its settings given, and started
    TransferResult rates;
    TransferReport report;
    std::string bitRateText;  // as the window shows it; empty when no result was shown
    std::string byteRateText;
    UserText message;       // the first box the test showed, if any
    UserText cause;         // what that box named as its cause, if anything
    UserText laterMessage;  // the last box after the first, if any
    // With Latency on: the test's server at rest, before the first test, and under
    // this test's load; nothing where no probe was answered.
    std::optional<IdleLatency> idle;
    std::optional<LoadedLatency> loaded;
};

struct RunOutcome {
    // What was run: the settings the run was started with, without the password.
    TestSettingsRecord settings;
    DirectionOutcome download;
    DirectionOutcome upload;
    bool cancelled = false;  // stop requested by the end: nothing logged
    bool logFailed = false;  // the entry could not be written (the user was warned)
};

// What a run works with.
struct RunPlatform {
    InternetClient& client;
    TickCounter& clock;
    Notifier& notifier;
    UserLocale& locale;
    std::string programFile;  // the file the upload sends
    FilePlaces files;         // where the log is written
    // Asks the server for the size of a download that has none; none: such a download
    // is skipped.
    ContentLengthLookup downloadSize = {};
};

// The run the Start button starts: the download, then the upload, each when switched
// on and configured, the results shown, "Testing Complete." unless stopped, and the
// log entry when the settings ask for one. Runs with the settings as they are at the
// start; clears stop first, and the tests heed it from then on. A download without a
// size has it asked of the server first (platform.downloadSize); one the server gives
// no size for is read to its end or the time limit, and the user is told so.
RunOutcome RunBothTests(TestSettingsRecord settings, StopRequest& stop, const RunPlatform& platform,
                        RunDisplay& display);

// Whether each test has what it needs to start (an address, and a size or a server to
// ask for one; a host, a port, a user and a password); a test switched on without it
// is skipped.
bool DownloadConfigured(const TestSettingsRecord& settings, bool sizeCanBeAsked);
bool UploadConfigured(const TestSettingsRecord& settings);
// Whether a run would test anything at all.
bool SomeTestCanRun(const TestSettingsRecord& settings, bool sizeCanBeAsked);

// The way out the settings choose for every connection.
NetworkPath NetworkPathOf(const TestSettingsRecord& settings);

// Told after a download the server gave no size for.
inline constexpr const char* kSizeUnknownText = QUINDLE_TEXT(
    "The server did not tell the size of the download file, so the test read it "
    "until its end or the time limit.");

// The log entry's texts of a run, without its date and time.
LogEntryTexts LogTextsOf(const RunOutcome& run);

}  // namespace quindle
