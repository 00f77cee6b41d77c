// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pieces of the machine-readable results that must never leak or break a
// reader: the password taken out of the addresses, and quoting.

#include "headless/result_formats.h"

#include <gmock/gmock.h>

namespace quindle::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The record names what the run used: the port the connection took (only the low 16
// bits of the setting reach it) and an address without its password.
TEST(ResultFormats, TheRecordNamesWhatWasUsed) {
    RunOutcome outcome;
    outcome.settings.FTPPort = 65536 + 48373;
    outcome.settings.DownloadFileURL = "alice:SECRET@127.0.0.1/f";
    outcome.download.performed = true;
    const RunRecord record = RecordOf(outcome, 0, "0");
    EXPECT_EQ(record.ftpPort, 48373);
    EXPECT_THAT(JsonLine(record), Not(HasSubstr("SECRET")));
    EXPECT_THAT(PrometheusText(record), HasSubstr("host=\"127.0.0.1\""));
}

TEST(ResultFormats, CsvQuotesWhatNeedsItAndPrometheusEscapesItsLabels) {
    RunRecord record;
    record.startedAt = 1798115367;
    record.startedAtText = "2026-12-24T12:29:27+00:00";
    record.version = "0.1.0";
    record.ftpHost = "a\"b\\c\nd";
    record.ftpUser = "us,\"er";
    record.ftpFolder = "line\r\nbreak";
    record.outcome.upload.performed = true;
    record.outcome.upload.message = "Unable to upload /opt/x,y";

    const std::string csv = CsvLine(record);
    EXPECT_THAT(csv, HasSubstr(",\"a\"\"b\\c\nd\","));
    EXPECT_THAT(csv, HasSubstr(",\"line\r\nbreak\",\"us,\"\"er\","));
    EXPECT_THAT(csv, HasSubstr(",\"Unable to upload /opt/x,y\","));
    EXPECT_TRUE(csv.ends_with("\r\n"));
    const std::string header = CsvHeader();
    EXPECT_EQ(std::count(header.begin(), header.end(), ','),
              std::count(csv.begin(), csv.end(), ',') - 2);  // the two commas inside quotes

    const std::string prom = PrometheusText(record);
    EXPECT_THAT(prom, HasSubstr("\nquindle_upload_bytes{host=\"a\\\"b\\\\c\\nd\"} 0\n"));
    EXPECT_THAT(prom, ::testing::Not(HasSubstr("quindle_download_")));  // not performed
    EXPECT_TRUE(prom.ends_with("\nquindle_last_run_timestamp_seconds 1798115367\n"));
}

}  // namespace
}  // namespace quindle::test
