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

std::string MessageOf(const DirectionOutcome& outcome, const TextLanguage& language) {
    return WithCause(language(outcome.message),
                     outcome.cause.empty() ? "" : language(outcome.cause));
}

// "Download: 94.32 Mbits/sec (11790 KBytes/sec)", with a warning the test gave after it.
std::string LineOf(bool upload, const DirectionOutcome& outcome, const TextLanguage& language) {
    if (MeasuredNothing(outcome)) {
        return language({upload ? QUINDLE_TEXT("Upload: %1") : QUINDLE_TEXT("Download: %1"),
                         {MessageOf(outcome, language)}});
    }
    std::string line =
        language({upload ? QUINDLE_TEXT("Upload: %1 (%2)") : QUINDLE_TEXT("Download: %1 (%2)"),
                  {outcome.bitRateText, outcome.byteRateText}});
    if (!outcome.message.empty()) {
        line += ". " + MessageOf(outcome, language);
    }
    return line;
}

}  // namespace

RunNotice RunNoticeOf(const RunOutcome& run, const TextLanguage& language) {
    if (run.cancelled) {
        return {language({QUINDLE_TEXT("Speed test cancelled"), {}}),
                language({QUINDLE_TEXT("The speed test was cancelled."), {}})};
    }
    std::string body;
    const auto add = [&body, &language](bool upload, const DirectionOutcome& outcome) {
        if (outcome.performed) {
            body += (body.empty() ? "" : "\n") + LineOf(upload, outcome, language);
        }
    };
    add(false, run.download);
    add(true, run.upload);
    return {language({QUINDLE_TEXT("Speed test complete"), {}}),
            body.empty() ? language({QUINDLE_TEXT("No test was run."), {}}) : body};
}

}  // namespace quindle
