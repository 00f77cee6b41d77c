// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/run_controller.h"

namespace quindle {

// A finished run as the machine-readable formats describe it: when, by which
// version, against what (never with the password), and its outcome.
struct RunRecord {
    int64_t startedAt = 0;      // seconds since the epoch
    std::string startedAtText;  // ISO 8601 with the local offset: 2026-12-24T13:05:00+01:00
    std::string version;
    std::string downloadUrl;  // without a password it may carry
    std::string uploadUrl;    // the Upload URL without its user part; empty for FTP settings
    std::string ftpHost;
    int32_t ftpPort = 0;  // the low 16 bits of the setting, as the connection takes them
    std::string ftpFolder;
    std::string ftpUser;
    RunOutcome outcome;
};

// The record of a run that started at startedAt, against the settings it ran with.
RunRecord RecordOf(const RunOutcome& outcome, int64_t startedAt, const std::string& version);

// One JSON object on one line, ending in "\n" (JSON Lines); docs/quindle-run.schema.json.
std::string JsonLine(const RunRecord& record);

// Adds the run's JSON line whole to the history file of files (making the user's
// private folders first, for an installed copy), where its settings ask for it.
// False when it was asked for and could not be written.
bool AppendToHistory(const FilePlaces& files, const RunRecord& record);

// Each connection's bytes and time; of a test over one connection, the whole transfer.
std::vector<ConnectionShare> SharesOf(const DirectionOutcome& outcome);

// The rate after the first second (kbit/s), or nothing for a test of a second or less.
std::optional<uint32_t> SteadyKbpsOf(const TransferReport& report);

}  // namespace quindle
