// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results_log.h"

#include "core/append_file.h"

namespace quindle {
namespace {

constexpr char kLineEnd[] = "\r\n";

std::string RateLine(const char* label, bool tested, const char* notPerformed,
                     const std::string& kbps, const std::string& KBs, const char* lineEnd) {
    if (!tested) {
        return std::string(notPerformed) + lineEnd;
    }
    return label + kbps + "   (" + KBs + ")" + lineEnd;
}

}  // namespace

std::string FormatRateLines(const LogEntryTexts& texts, const char* lineEnd) {
    return RateLine("Download Speed: ", texts.downloadTested, "Download Speed Test Not Performed",
                    texts.kbpsDown, texts.KBsDown, lineEnd) +
           RateLine("Upload Speed:   ", texts.uploadTested, "Upload Speed Test Not Performed",
                    texts.kbpsUp, texts.KBsUp, lineEnd);
}

std::string FormatLogEntry(const LogEntryTexts& texts) {
    return "Test performed on " + texts.date + " at " + texts.time + kLineEnd + kLineEnd +
           FormatRateLines(texts, kLineEnd) + std::string(71, '=') + kLineEnd;
}

// A full disk can stop an entry part way; the next entry would then follow half a
// one, so a partial entry is taken back.
bool AppendLogEntry(const std::string& path, const std::string& entry) {
    return AppendWhole(path, entry);
}

}  // namespace quindle
