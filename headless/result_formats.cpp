// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless/result_formats.h"

#include "core/results_log.h"
#include "core/run_csv.h"

namespace quindle {

std::string ResultLines(const RunRecord& record) {
    return FormatRateLines(LogTextsOf(record.outcome), "\n");
}

std::string CsvHeader() {
    return RunCsvHeader();
}

std::string CsvLine(const RunRecord& record) {
    return RunCsvRecord(JsonLine(record)).value_or("\r\n");  // the line is always an object
}

}  // namespace quindle
