// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/run_notice.h"

#include "core/measure_messages.h"

namespace quindle {

namespace {

// A test that failed before a byte moved shows "0 Kbits/sec", which says less
// than the box that told why.
bool MeasuredNothing(const DirectionOutcome& outcome) {
    return outcome.report.endedBy == EndedBy::Failure && outcome.report.bytes == 0 &&
           !outcome.message.empty();
}

std::string MessageOf(const DirectionOutcome& outcome) {
    return WithCause(outcome.message.English(), outcome.cause.English());
}

// "Download: 94.32 Mbits/sec (11790 KBytes/sec)", with a warning the test gave after it.
std::string LineOf(const std::string& name, const DirectionOutcome& outcome) {
    if (MeasuredNothing(outcome)) {
        return name + ": " + MessageOf(outcome);
    }
    std::string line = name + ": " + outcome.bitRateText + " (" + outcome.byteRateText + ")";
    if (!outcome.message.empty()) {
        line += ". " + MessageOf(outcome);
    }
    return line;
}

}  // namespace

RunNotice RunNoticeOf(const RunOutcome& run) {
    if (run.cancelled) {
        return {"Speed test cancelled", "The speed test was cancelled."};
    }
    std::string body;
    const auto add = [&body](const std::string& name, const DirectionOutcome& outcome) {
        if (outcome.performed) {
            body += (body.empty() ? "" : "\n") + LineOf(name, outcome);
        }
    };
    add("Download", run.download);
    add("Upload", run.upload);
    return {"Speed test complete", body.empty() ? "No test was run." : body};
}

}  // namespace quindle
