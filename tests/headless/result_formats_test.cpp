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

// Several connections: each one's bytes and time in every format, the columns of the
// CSV the same for any number of them; the steady-state rate where there was one.
TEST(ResultFormats, EachConnectionsShareIsInEveryFormat) {
    RunOutcome outcome;
    outcome.settings.DownloadFileURL = "http://127.0.0.1/f";
    outcome.download.performed = true;
    outcome.download.report.bytes = 3000;
    outcome.download.report.microseconds = 2000;
    outcome.download.report.shares = {{1000, 1500}, {2000, 2000}};
    outcome.download.report.steadyBytes = 1000;
    outcome.download.report.steadyMicroseconds = 1000;
    const RunRecord record = RecordOf(outcome, 0, "0");
    const std::string json = JsonLine(record);
    EXPECT_THAT(json, HasSubstr("\"connections\":2,\"per_connection\":[{\"bytes\":1000,"
                                "\"milliseconds\":1.5},{\"bytes\":2000,\"milliseconds\":2.0}],"
                                "\"steady_kbps\":8000"));
    EXPECT_THAT(json, HasSubstr("\"connections\":0,\"per_connection\":[],\"steady_kbps\":null"));
    const std::string header = CsvHeader();
    EXPECT_THAT(header,
                HasSubstr("download_per_connection_bytes,download_per_connection_milliseconds"));
    const std::string line = CsvLine(record);
    EXPECT_EQ(std::count(header.begin(), header.end(), ','),
              std::count(line.begin(), line.end(), ','));  // the same columns
    EXPECT_THAT(line, HasSubstr(",2,1000 2000,1.5 2.0,8000,"));
    const std::string prom = PrometheusText(record);
    EXPECT_THAT(prom, HasSubstr("quindle_download_connections{host=\"127.0.0.1\"} 2\n"));
    EXPECT_THAT(prom, HasSubstr("quindle_download_connection_bytes{host=\"127.0.0.1\","
                                "connection=\"2\"} 2000\n"));
    EXPECT_THAT(prom, HasSubstr("quindle_download_steady_bits_per_second{host=\"127.0.0.1\"} "
                                "8000000\n"));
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
