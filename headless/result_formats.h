// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

#include "core/run_record.h"

namespace quindle {

// The window's two rate lines, as the log has them, ending in "\n".
std::string ResultLines(const RunRecord& record);

// One RFC 4180 record of the same fields, and the header naming them; each ends in CR LF.
std::string CsvHeader();
std::string CsvLine(const RunRecord& record);

}  // namespace quindle
