// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Prometheus figures as a fleet's rules read them: every sample labelled with the
// probe, the target and the protocol; a failure told from a slow link; the grade and
// the ending as numbers whose meaning the HELP text gives.

#include "headless/prometheus_text.h"

#include <gmock/gmock.h>

namespace quindle::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

RunOutcome Performed(EndedBy endedBy, uint32_t kbps) {
    RunOutcome outcome;
    outcome.settings.DownloadFileURL = "http://alice:SECRET@127.0.0.1:8642/download/1000";
    outcome.download.performed = true;
    outcome.download.rates.kbps = kbps;
    outcome.download.report.endedBy = endedBy;
    outcome.download.report.bytes = 3000;
    outcome.download.report.microseconds = 5003935;
    return outcome;
}

constexpr const char* kLabels = R"({probe="site-7",target="127.0.0.1:8642",protocol="http"})";

std::string Sample(const std::string& name, const std::string& value) {
    return "\n" + name + kLabels + " " + value + "\n";
}

// A run to its size, a time limit, a failure: the success, the ending and the rate
// (absent for the failure, never 0, so that a median or an alert reads no slow link).
TEST(PrometheusText, SuccessEndingAndRateTellAFailureFromASlowLink) {
    struct Case {
        EndedBy endedBy;
        bool failed;
        const char* success;
        const char* endedByNumber;
    };
    for (const Case& c :
         {Case{EndedBy::Size, false, "1", "0"}, Case{EndedBy::TimeLimit, false, "1", "2"},
          Case{EndedBy::Failure, true, "0", "4"}}) {
        RunOutcome outcome = Performed(c.endedBy, c.failed ? 0 : 8000);
        if (c.failed) {
            outcome.download.message = {"Unable to locate download file.", {}};
        }
        outcome.download.report.steadyBytes = 1000;
        outcome.download.report.steadyMicroseconds = 1000;
        const std::string prom = PrometheusText(RecordOf(outcome, 0, "0"), "site-7");
        EXPECT_THAT(prom, HasSubstr(Sample("quindle_download_success", c.success)));
        EXPECT_THAT(prom, HasSubstr(Sample("quindle_download_ended_by", c.endedByNumber)));
        EXPECT_THAT(prom, HasSubstr(Sample("quindle_download_transferred_bytes", "3000")));
        EXPECT_THAT(prom, HasSubstr(Sample("quindle_download_duration_seconds", "5.003935")));
        if (c.failed) {
            EXPECT_THAT(prom, Not(HasSubstr("bytes_per_second")));
        } else {
            EXPECT_THAT(prom, HasSubstr(Sample("quindle_download_bytes_per_second", "1000000")));
            EXPECT_THAT(prom,
                        HasSubstr(Sample("quindle_download_steady_bytes_per_second", "1000000")));
        }
        EXPECT_THAT(prom, Not(HasSubstr("SECRET")));
        EXPECT_THAT(prom, Not(HasSubstr("quindle_upload_")));  // not performed
    }
}

// The grade a number, higher better, and the HELP text names each; so does the
// ending's.
TEST(PrometheusText, TheGradeIsANumberThatItsHelpExplains) {
    for (const auto& [grade, number] :
         {std::pair{"A+", "5"}, {"A", "4"}, {"B", "3"}, {"C", "2"}, {"D", "1"}, {"F", "0"}}) {
        RunOutcome outcome = Performed(EndedBy::Size, 1);
        outcome.download.loaded = LoadedLatency{};
        outcome.download.loaded->grade = grade;
        const std::string prom = PrometheusText(RecordOf(outcome, 0, "0"), "site-7");
        EXPECT_THAT(prom, HasSubstr(Sample("quindle_download_latency_grade", number)));
        EXPECT_THAT(prom, HasSubstr("# HELP quindle_download_latency_grade The grade of the "
                                    "latency increase under load: 5 A+, 4 A, 3 B, 2 C, 1 D, 0 F."));
        EXPECT_THAT(prom, HasSubstr("# HELP quindle_download_ended_by How the test ended: 0 its "
                                    "size, 1 the end of the file, 2 the time limit, 3 stopped, 4 "
                                    "a failure.\n"));
    }
}

// The target and protocol of each kind of upload address, the login never among them;
// the run's time stamp by probe; label values escaped.
TEST(PrometheusText, EachDirectionNamesItsTargetAndProtocol) {
    RunOutcome outcome;
    outcome.upload.performed = true;
    outcome.upload.report.endedBy = EndedBy::Size;
    outcome.settings.UploadURL = "HTTPS://bob:pw@[::1]:8443/upload";
    RunRecord record = RecordOf(outcome, 1798115367, "0");
    std::string prom = PrometheusText(record, "a\"b\\c\nd");
    EXPECT_THAT(prom, HasSubstr("\nquindle_upload_success{probe=\"a\\\"b\\\\c\\nd\","
                                "target=\"[::1]:8443\",protocol=\"https\"} 1\n"));
    EXPECT_THAT(prom, Not(HasSubstr("bob")));
    EXPECT_TRUE(
        prom.ends_with("\nquindle_last_run_timestamp_seconds{probe=\"a\\\"b\\\\c\\nd\"} "
                       "1798115367\n"));

    outcome.settings.UploadURL = "";
    outcome.settings.FTPHost = "ftp.example.org";
    outcome.settings.FTPPort = 2121;
    prom = PrometheusText(RecordOf(outcome, 0, "0"), "p");
    EXPECT_THAT(prom, HasSubstr("\nquindle_upload_success{probe=\"p\",target=\"ftp.example."
                                "org:2121\",protocol=\"ftp\"} 1\n"));
}

// Several connections: one family, one sample each with its number and protocol.
TEST(PrometheusText, EachConnectionsShareIsOneSampleOfOneFamily) {
    RunOutcome outcome = Performed(EndedBy::Size, 12);
    outcome.download.report.shares = {{1000, 1500, "h2", 40001}, {2000, 2000, "", 0}};
    const std::string prom = PrometheusText(RecordOf(outcome, 0, "0"), "site-7");
    const std::string labels = std::string(kLabels).substr(0, std::string(kLabels).size() - 1);
    EXPECT_THAT(prom, HasSubstr(Sample("quindle_download_connections", "2")));
    EXPECT_THAT(prom, HasSubstr("# TYPE quindle_download_connection_bytes gauge\n"
                                "quindle_download_connection_bytes" +
                                labels + ",connection=\"1\",connection_protocol=\"h2\"} 1000\n" +
                                "quindle_download_connection_bytes" + labels +
                                ",connection=\"2\",connection_protocol=\"\"} 2000\n"));
    EXPECT_THAT(prom, HasSubstr(Sample("quindle_download_bytes_per_second", "1500")));
}

}  // namespace
}  // namespace quindle::test
