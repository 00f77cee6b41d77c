// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Within core only: the reading of one record, for the history's reader, which hands
// over lines as views into what it read rather than copies.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/history.h"

namespace quindle {

// ParseHistoryLine's work on a view of the line.
std::optional<HistoryRun> RunOfLine(std::string_view line, bool withSamples);

// Seconds since the epoch of an ISO 8601 time with its offset (+01:00, -05:30, Z), as
// the record writes it: 2026-12-24T13:05:00+01:00. Nothing for any other text.
std::optional<int64_t> EpochOfIsoTime(std::string_view text);

}  // namespace quindle
