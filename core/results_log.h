// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace quindle {

// What one entry of the results log is made of; the texts are those the window shows.
struct LogEntryTexts {
    std::string date;             // the user's short date format
    std::string time;             // the user's long time format, without the zone
    bool downloadTested = false;  // DoDownloadTest
    std::string kbpsDown, KBsDown;
    bool uploadTested = false;  // DoUploadTest
    std::string kbpsUp, KBsUp;
};

// The five lines of an entry, each ending in CR LF.
std::string FormatLogEntry(const LogEntryTexts& texts);

// The entry's two rate lines ("Download Speed: 1.5 Mbits/sec   (187 KBytes/sec)" or
// "... Test Not Performed"), each ending in lineEnd.
std::string FormatRateLines(const LogEntryTexts& texts, const char* lineEnd);

// Appends an entry to the log file at path (created when absent) in one write, so
// that entries of two programs logging at once never interleave. False when the
// entry could not be written whole.
bool AppendLogEntry(const std::string& path, const std::string& entry);

}  // namespace quindle
