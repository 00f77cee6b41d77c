// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pieces of the machine-readable results that must never leak or break a
// reader: the password taken out of the addresses, and quoting. The Prometheus
// figures: prometheus_text_test.cpp.

#include "headless/result_formats.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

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
}

// Several connections: each one's bytes, time and protocol in every format (its port
// where the format keeps it), the columns of the CSV the same for any number of them;
// the steady-state rate where there was one. A figure not known is null, an empty slot.
TEST(ResultFormats, EachConnectionsShareIsInEveryFormat) {
    RunOutcome outcome;
    outcome.settings.DownloadFileURL = "http://127.0.0.1/f";
    outcome.download.performed = true;
    outcome.download.report.bytes = 3000;
    outcome.download.report.microseconds = 2000;
    outcome.download.report.shares = {{1000, 1500, "h2", 40001}, {2000, 2000, "", 0}};
    outcome.download.report.steadyBytes = 1000;
    outcome.download.report.steadyMicroseconds = 1000;
    const RunRecord record = RecordOf(outcome, 0, "0");
    const std::string json = JsonLine(record);
    EXPECT_THAT(json, HasSubstr("\"connections\":2,\"per_connection\":[{\"bytes\":1000,"
                                "\"milliseconds\":1.5,\"protocol\":\"h2\",\"local_port\":40001},"
                                "{\"bytes\":2000,\"milliseconds\":2.0,\"protocol\":null,"
                                "\"local_port\":null}],\"steady_kbps\":8000"));
    EXPECT_THAT(json, HasSubstr("\"connections\":0,\"per_connection\":[],\"steady_kbps\":null"));
    const std::string header = CsvHeader();
    EXPECT_THAT(header,
                HasSubstr("download_per_connection_bytes,download_per_connection_milliseconds,"
                          "download_per_connection_protocol,download_per_connection_local_port"));
    const std::string line = CsvLine(record);
    EXPECT_EQ(std::count(header.begin(), header.end(), ','),
              std::count(line.begin(), line.end(), ','));  // the same columns
    EXPECT_THAT(line, HasSubstr(",2,1000 2000,1.5 2.0,h2 ,40001 ,8000,"));
}

// A figure is the shortest text that reads back as the same double, in every format:
// 5003935 us is 5.003935 s, never 5.0039350000000002.
TEST(ResultFormats, FiguresAreTheShortestTextOfTheirValue) {
    RunOutcome outcome;
    outcome.settings.DownloadFileURL = "http://127.0.0.1/f";
    outcome.download.performed = true;
    outcome.download.report.bytes = 1000;
    outcome.download.report.microseconds = 5003935;
    outcome.download.idle = IdleLatency{};
    outcome.download.idle->medianMs = 12.3;
    const RunRecord record = RecordOf(outcome, 0, "0");
    EXPECT_THAT(JsonLine(record), HasSubstr("\"milliseconds\":5003.935,"));
    EXPECT_THAT(JsonLine(record), Not(HasSubstr("00000")));
    EXPECT_THAT(CsvLine(record), Not(HasSubstr("00000")));
}

// The samples close each direction in the JSON, with at most 600 probes (every fourth
// of 1300 here); a direction not run has empty ones. The CSV leaves them out.
TEST(ResultFormats, TheJsonAloneCarriesTheSamples) {
    RunOutcome outcome;
    outcome.download.performed = true;
    outcome.download.report.rate = {200, {8000, 4000}};
    for (int i = 0; i < 1300; ++i) {
        outcome.download.report.load.probes.push_back(i % 8 == 4 ? ProbeResult() : 40.5);
        outcome.download.report.load.sentAtMs.push_back(10.0 + 200 * i);
    }
    const RunRecord record = RecordOf(outcome, 0, "0");
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(JsonLine(record));
    const nlohmann::ordered_json& download = object["download"];
    EXPECT_EQ(std::prev(download.end()).key(), "samples");
    const nlohmann::ordered_json& samples = download["samples"];
    EXPECT_EQ(samples["interval_ms"], 200);
    EXPECT_EQ(samples["kbps"], nlohmann::ordered_json({8000, 4000}));
    ASSERT_EQ(samples["probes"].size(), 325u);
    EXPECT_EQ(samples["probes"][0], nlohmann::ordered_json({{"at_ms", 10.0}, {"ms", 40.5}}));
    EXPECT_EQ(samples["probes"][1], nlohmann::ordered_json({{"at_ms", 810.0}, {"ms", nullptr}}));
    EXPECT_EQ(samples["probes"][324]["at_ms"], 10.0 + 200 * 1296);
    EXPECT_EQ(object["upload"]["samples"].dump(), R"({"interval_ms":100,"kbps":[],"probes":[]})");

    const std::string header = CsvHeader();
    EXPECT_THAT(header, Not(HasSubstr("samples")));
    const std::string line = CsvLine(record);
    EXPECT_EQ(std::count(header.begin(), header.end(), ','),
              std::count(line.begin(), line.end(), ','));
}

TEST(ResultFormats, CsvQuotesWhatNeedsIt) {
    RunRecord record;
    record.startedAt = 1798115367;
    record.startedAtText = "2026-12-24T12:29:27+00:00";
    record.version = "0.1.0";
    record.ftpHost = "a\"b\\c\nd";
    record.ftpUser = "us,\"er";
    record.ftpFolder = "line\r\nbreak";
    record.outcome.upload.performed = true;
    record.outcome.upload.message = {"Unable to upload %1", {"/opt/x,y"}};

    const std::string csv = CsvLine(record);
    EXPECT_THAT(csv, HasSubstr(",\"a\"\"b\\c\nd\","));
    EXPECT_THAT(csv, HasSubstr(",\"line\r\nbreak\",\"us,\"\"er\","));
    EXPECT_THAT(csv, HasSubstr(",\"Unable to upload /opt/x,y\","));
    EXPECT_TRUE(csv.ends_with("\r\n"));
    const std::string header = CsvHeader();
    EXPECT_EQ(std::count(header.begin(), header.end(), ','),
              std::count(csv.begin(), csv.end(), ',') - 2);  // the two commas inside quotes
}

}  // namespace
}  // namespace quindle::test
