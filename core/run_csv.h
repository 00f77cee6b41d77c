// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quindle {

// The records of runs as CSV (quindle --run --csv, and the history's export): one column
// per leaf of the JSON record, named by its path joined with "_", quoted as RFC 4180
// asks; each line ends in CR LF. The samples of the directions are not columns.
std::string RunCsvHeader();

// One record's JSON line as a CSV record in the header's columns: a figure the line does
// not hold is an empty field, a key the header does not name is left out, so that the
// lines of older and newer versions still fit. Nothing when the line is not a JSON object.
std::optional<std::string> RunCsvRecord(std::string_view jsonLine);

}  // namespace quindle
