// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Within core only: the history reader and the CSV writer share how a record's line is
// parsed. Nothing outside core sees the JSON library through it.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace quindle {

// Keeps the keys in the order of the line, which gives the CSV its columns.
using RecordJson = nlohmann::ordered_json;

// The JSON object of one line, or nothing when the line is not one (damaged, cut short,
// nested deeper than a record ever is). Without samples, each direction's "samples" is
// left out as it is read, so a month of runs does not build their series. Never throws.
std::optional<RecordJson> ParseRecordJson(std::string_view line, bool withSamples);

}  // namespace quindle
