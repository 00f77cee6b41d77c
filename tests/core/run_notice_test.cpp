// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/run_notice.h"

#include <gtest/gtest.h>

namespace quindle {
namespace {

DirectionOutcome Measured(const char* bitRate, const char* byteRate, const char* message = "") {
    DirectionOutcome outcome;
    outcome.performed = true;
    outcome.report.bytes = 12'000'000;
    outcome.report.endedBy = EndedBy::Size;
    outcome.bitRateText = bitRate;
    outcome.byteRateText = byteRate;
    outcome.message = {message, {}};
    return outcome;
}

// Failed before the transfer: the report was never filled in, the window shows 0.
DirectionOutcome FailedBeforeTransfer(const char* message) {
    DirectionOutcome outcome;
    outcome.performed = true;
    outcome.bitRateText = "0 Kbits/sec";
    outcome.byteRateText = "0 KBytes/sec";
    outcome.message = {message, {}};
    return outcome;
}

// Not switched on or not configured; the download's zero figures show all the same.
DirectionOutcome NotPerformed() {
    DirectionOutcome outcome;
    outcome.bitRateText = "0 Kbits/sec";
    outcome.byteRateText = "0 KBytes/sec";
    return outcome;
}

TEST(RunNotice, SaysWhatEachPerformedDirectionGaveInTheWindowsOwnTexts) {
    DirectionOutcome cutShort =
        Measured("3,2 Mbits/sec", "400 KBytes/sec",
                 "Unable to upload entire file. Results may be inaccurate.");
    cutShort.report.endedBy = EndedBy::Failure;
    DirectionOutcome refused = FailedBeforeTransfer("");
    refused.message = {"Unable to connect to %1", {"ftp.example"}};
    refused.cause = {"The server refused the login: %1", {"530 Login incorrect."}};
    refused.report.endedBy = EndedBy::Failure;
    const struct {
        const char* name;
        DirectionOutcome download;
        DirectionOutcome upload;
        const char* body;
    } cases[] = {
        {"both", Measured("94.32 Mbits/sec", "11790 KBytes/sec"),
         Measured("9.5 Mbits/sec", "1187 KBytes/sec"),
         "Download: 94.32 Mbits/sec (11790 KBytes/sec)\nUpload: 9.5 Mbits/sec (1187 KBytes/sec)"},
        {"download only", Measured("999 Kbits/sec", "124 KBytes/sec"), NotPerformed(),
         "Download: 999 Kbits/sec (124 KBytes/sec)"},
        {"upload only", NotPerformed(), Measured("1 Mbits/sec", "125 KBytes/sec"),
         "Upload: 1 Mbits/sec (125 KBytes/sec)"},
        {"download failed", FailedBeforeTransfer("Unable to connect to the internet"),
         Measured("9.5 Mbits/sec", "1187 KBytes/sec"),
         "Download: Unable to connect to the internet\nUpload: 9.5 Mbits/sec (1187 KBytes/sec)"},
        {"upload failed with its cause", NotPerformed(), refused,
         "Upload: Unable to connect to ftp.example (The server refused the login: 530 Login "
         "incorrect.)"},
        {"cut short", NotPerformed(), cutShort,
         "Upload: 3,2 Mbits/sec (400 KBytes/sec). Unable to upload entire file. Results may be "
         "inaccurate."},
        {"warned after", NotPerformed(),
         Measured("9.5 Mbits/sec", "1187 KBytes/sec", "Unable to delete quindle on ftp.example."),
         "Upload: 9.5 Mbits/sec (1187 KBytes/sec). Unable to delete quindle on ftp.example."},
        {"nothing performed", NotPerformed(), NotPerformed(), "No test was run."},
    };
    for (const auto& c : cases) {
        RunOutcome run;
        run.download = c.download;
        run.upload = c.upload;
        const RunNotice notice = RunNoticeOf(run);
        EXPECT_EQ(notice.summary, "Speed test complete") << c.name;
        EXPECT_EQ(notice.body, c.body) << c.name;
    }
}

TEST(RunNotice, AStoppedRunIsCancelledWhateverItMeasuredBefore) {
    RunOutcome run;
    run.download = Measured("94.32 Mbits/sec", "11790 KBytes/sec");
    run.cancelled = true;
    const RunNotice notice = RunNoticeOf(run);
    EXPECT_EQ(notice.summary, "Speed test cancelled");
    EXPECT_EQ(notice.body, "The speed test was cancelled.");
}

}  // namespace
}  // namespace quindle
