// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the history back: every record the program writes returns its figures, and
// nothing a damaged, cut-off or foreign file holds gets in or stops the reading.

#include "core/history.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/run_csv.h"
#include "core/run_record.h"
#include "tests/support/files.h"

namespace quindle {
namespace {

using namespace std::string_literals;
using Json = nlohmann::ordered_json;

constexpr int64_t kNoon = 1798113600;  // 2026-12-24T12:00:00Z

// The process's time zone for one test, as a POSIX rule (no zone files needed).
class TimeZone {
  public:
    explicit TimeZone(const char* rule) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", rule, 1);
        tzset();
    }
    ~TimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    std::optional<std::string> old_;
};

// A run with every figure the record holds: several connections and latency on the
// download, a failed upload against the FTP settings.
RunOutcome FullOutcome() {
    RunOutcome outcome;
    outcome.settings.DownloadFileURL = "http://alice:pw@127.0.0.1:8080/file";
    outcome.settings.FTPHost = "127.0.0.1";
    outcome.settings.FTPPort = 2121;
    outcome.settings.FTPDir = "incoming";
    outcome.settings.FTPUser = "bob";
    DirectionOutcome& download = outcome.download;
    download.performed = true;
    download.report.bytes = 12345678;
    download.report.microseconds = 2500250;
    download.rates = ComputeRates(download.report.bytes, download.report.microseconds);
    download.report.complete = true;
    download.report.endedBy = EndedBy::Size;
    download.report.connection = {0.0125, 0.05, "127.0.0.1"};
    download.report.shares = {{6000000, 2400000}, {6345678, 2500250}};
    download.report.steadyBytes = 10000000;
    download.report.steadyMicroseconds = 1500250;
    download.idle = IdleLatency{10, 9, 0.75, 1.25, 0.5};
    download.loaded = LoadedLatency{40, 38, 20.5, 19.25, 60000 / 20.5, "A", 3.5, 2u};
    DirectionOutcome& upload = outcome.upload;
    upload.performed = true;
    upload.report.bytes = 1000;
    upload.report.microseconds = 300000;
    upload.rates = ComputeRates(upload.report.bytes, upload.report.microseconds);
    upload.report.endedBy = EndedBy::Failure;
    upload.report.connection = {std::nullopt, 0.3, ""};
    upload.message = {"Unable to upload %1", {"/opt/q,x"}};
    upload.cause = {"The server refused to store the file: %1", {"553 \"no\""}};
    upload.laterMessage = {"Unable to delete %1 on %2.", {"quindle", "127.0.0.1"}};
    upload.loaded = LoadedLatency{5, 1, 900, 900, 60000.0 / 900, "F", std::nullopt, std::nullopt};
    return outcome;
}

void ExpectSameFigures(const HistoryDirection& read, const DirectionOutcome& ran,
                       const char* endedBy) {
    EXPECT_EQ(read.performed, ran.performed);
    EXPECT_EQ(read.bytes, ran.report.bytes);
    EXPECT_EQ(read.milliseconds, static_cast<double>(ran.report.microseconds) / 1000.0);
    EXPECT_EQ(read.kbps, ran.rates.kbps);
    EXPECT_EQ(read.KBps, ran.rates.KBps);
    EXPECT_EQ(read.complete, ran.report.complete);
    EXPECT_EQ(read.endedBy, endedBy);
    EXPECT_EQ(read.message, ran.message.English());
    EXPECT_EQ(read.cause, ran.cause.English());
    EXPECT_EQ(read.laterMessage, ran.laterMessage.English());
    EXPECT_EQ(read.connectSeconds, ran.report.connection.connectSeconds);
    EXPECT_EQ(read.replySeconds, ran.report.connection.replySeconds);
    EXPECT_EQ(read.peerIp, ran.report.connection.peerAddress);
    const std::vector<ConnectionShare> shares = SharesOf(ran);
    ASSERT_EQ(read.connections.size(), shares.size());
    for (size_t i = 0; i < shares.size(); ++i) {
        EXPECT_EQ(read.connections[i].bytes, shares[i].bytes);
        EXPECT_EQ(read.connections[i].milliseconds,
                  static_cast<double>(shares[i].microseconds) / 1000.0);
    }
    EXPECT_EQ(read.steadyKbps, SteadyKbpsOf(ran.report));
    const auto of = [](const auto& figures, auto field) {
        return figures ? std::optional<double>((*figures).*field) : std::nullopt;
    };
    EXPECT_EQ(read.idleMedianMs, of(ran.idle, &IdleLatency::medianMs));
    EXPECT_EQ(read.idleMinimumMs, of(ran.idle, &IdleLatency::minimumMs));
    EXPECT_EQ(read.idleJitterMs, of(ran.idle, &IdleLatency::jitterMs));
    EXPECT_EQ(read.idleLostShare,
              ran.idle ? std::optional<double>(ran.idle->LostShare()) : std::nullopt);
    EXPECT_EQ(read.loadedMedianMs, of(ran.loaded, &LoadedLatency::medianMs));
    EXPECT_EQ(read.latencyIncreaseMs, of(ran.loaded, &LoadedLatency::increaseMs));
    EXPECT_EQ(read.rpm, of(ran.loaded, &LoadedLatency::rpm));
    EXPECT_EQ(read.grade, ran.loaded ? ran.loaded->grade : "");
    EXPECT_EQ(read.smoothedRttMs, ran.loaded ? ran.loaded->smoothedRttMs : std::nullopt);
    EXPECT_EQ(read.retransmits, ran.loaded ? ran.loaded->retransmits : std::nullopt);
    EXPECT_TRUE(read.rate.kbps.empty());
    EXPECT_TRUE(read.probes.empty());
}

// The strongest check: what the program writes reads back to the same figures, at the
// same instant whatever the offset of the zone it was written in.
TEST(HistoryLine, ARecordReadsBackToItsFigures) {
    for (const char* zone : {"UTC0", "CET-1", "IST-5:30", "NST3:30"}) {
        SCOPED_TRACE(zone);
        const TimeZone local(zone);
        const RunOutcome outcome = FullOutcome();
        const RunRecord record = RecordOf(outcome, kNoon + 300, "1.2.3");
        const std::optional<HistoryRun> run = ParseHistoryLine(JsonLine(record), true);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->startedAt, kNoon + 300);
        EXPECT_EQ(run->timeText, record.startedAtText);
        EXPECT_EQ(run->version, "1.2.3");
        EXPECT_FALSE(run->stopped);
        EXPECT_EQ(run->download.target, "http://alice@127.0.0.1:8080/file");  // no password
        EXPECT_EQ(run->upload.target, "ftp://127.0.0.1:2121/incoming");
        ExpectSameFigures(run->download, outcome.download, "size");
        ExpectSameFigures(run->upload, outcome.upload, "failure");
    }
}

TEST(HistoryLine, TheUploadTargetIsItsAddressWhereItHasOne) {
    RunOutcome outcome;
    outcome.settings.UploadURL = "sftp://bob@127.0.0.1:2222/up";
    outcome.upload.performed = true;
    const std::optional<HistoryRun> run =
        ParseHistoryLine(JsonLine(RecordOf(outcome, kNoon, "1")), false);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->upload.target, "sftp://127.0.0.1:2222/up");
    EXPECT_EQ(run->download.endedBy, "");  // not performed: null
}

// A record of a run at that time, its download performed against url.
RunRecord RecordAt(const std::string& timeText, const std::string& url = "http://127.0.0.1/f") {
    RunRecord record;
    record.startedAtText = timeText;
    record.version = "1";
    record.downloadUrl = url;
    record.outcome.download.performed = true;
    return record;
}

std::string LineOf(const Json& record) {
    return record.dump() + "\n";
}

Json RecordJsonAt(const std::string& timeText) {
    return Json::parse(JsonLine(RecordAt(timeText)));
}

TEST(HistoryLine, TheStartIsTheInstantTheOffsetSays) {
    const struct {
        const char* text;
        int64_t seconds;
    } cases[] = {
        {"2026-12-24T13:05:00+01:00", kNoon + 300}, {"2026-12-24T06:35:00-05:30", kNoon + 300},
        {"2026-12-24T12:05:00Z", kNoon + 300},      {"1969-12-31T19:00:00-05:00", 0},
        {"2024-02-29T12:00:00+00:00", 1709208000},  {"2038-01-19T03:14:08Z", 2147483648},
    };
    const TimeZone elsewhere("XYZ-9:45");  // the reader's own zone plays no part
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<HistoryRun> run = ParseHistoryLine(LineOf(RecordJsonAt(c.text)), false);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->startedAt, c.seconds);
    }
}

// Records of older versions lack newer keys: still runs, with nothing for what they lack.
TEST(HistoryLine, OlderRecordsLackNewerKeys) {
    Json record = RecordJsonAt("2026-12-24T12:00:00Z");
    // A message of a version that kept no cause apart (it may hold one at its end).
    record["download"]["message"] = "Unable to locate download file. It was not there.";
    for (const char* key :
         {"latency", "per_connection", "steady_kbps", "peer_ip", "cause", "later_message"}) {
        record["download"].erase(key);
    }
    const std::optional<HistoryRun> run = ParseHistoryLine(LineOf(record), true);
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->download.performed);
    EXPECT_EQ(run->download.message, "Unable to locate download file. It was not there.");
    EXPECT_EQ(run->download.cause, "");
    EXPECT_FALSE(run->download.idleMedianMs);
    EXPECT_TRUE(run->download.connections.empty());
    EXPECT_TRUE(run->download.rate.kbps.empty());  // no samples either
}

TEST(HistoryLine, SamplesAreReadOnlyWhenAskedFor) {
    Json record = RecordJsonAt("2026-12-24T12:00:00Z");
    record["download"]["samples"] = Json::parse(
        R"({"interval_ms":100,"kbps":[1000,4294967295,0],
            "probes":[{"at_ms":0.5,"ms":12.25},{"at_ms":200.75,"ms":null}]})");
    record["upload"]["samples"] = Json::parse(R"({"interval_ms":250,"kbps":[7],"probes":[]})");
    const std::string line = LineOf(record);

    const std::optional<HistoryRun> details = ParseHistoryLine(line, true);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->download.rate.intervalMs, 100u);
    EXPECT_EQ(details->download.rate.kbps, (std::vector<uint64_t>{1000, 4294967295u, 0}));
    ASSERT_EQ(details->download.probes.size(), 2u);
    EXPECT_EQ(details->download.probes[0].atMs, 0.5);
    EXPECT_EQ(details->download.probes[0].ms, 12.25);
    EXPECT_EQ(details->download.probes[1].atMs, 200.75);
    EXPECT_FALSE(details->download.probes[1].ms);  // lost
    EXPECT_EQ(details->upload.rate.intervalMs, 250u);
    EXPECT_EQ(details->upload.rate.kbps, std::vector<uint64_t>{7});

    const std::optional<HistoryRun> overview = ParseHistoryLine(line, false);
    ASSERT_TRUE(overview);
    EXPECT_TRUE(overview->download.rate.kbps.empty());
    EXPECT_TRUE(overview->download.probes.empty());

    // Damaged samples spoil the details only; the overview never looks at them.
    record["download"]["samples"]["kbps"] = Json::parse(R"([1, "2"])");
    EXPECT_FALSE(ParseHistoryLine(LineOf(record), true));
    EXPECT_TRUE(ParseHistoryLine(LineOf(record), false));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

// The overview cuts the samples out of the text unparsed: wherever and however they
// stand, what is left reads as the record without them.
TEST(HistoryLine, SamplesAreLeftOutWhereverTheyStand) {
    Json plain = RecordJsonAt("2026-12-24T12:00:00Z");
    plain["download"]["message"] = "samples";  // a text, not the key
    plain["upload"]["message"] = "\"samples\":{";
    // The record with "samples":@ as the first or the last member of its download.
    const auto placed = [&plain](bool first) {
        Json record = plain;
        Json download = first ? Json{{"samples", "@"}} : Json::object();
        download.update(plain["download"]);
        if (!first) {
            download["samples"] = "@";
        }
        record["download"] = download;
        return record.dump();
    };
    const std::string sample =
        R"({"interval_ms":100,"kbps":[1,2],"probes":[{"at_ms":1,"ms":null}]})";
    const struct {
        const char* name;
        bool first;
        std::string from, to;
    } cases[] = {
        {"first", true, "\"@\"", sample},
        {"last", false, "\"@\"", sample},
        {"twice", true, "\"samples\":\"@\"", "\"samples\":" + sample + ",\"samples\":[]"},
        {"amid blanks", false, ",\"samples\":\"@\"", " , \"samples\" :\t" + sample + " "},
        {"texts of brackets", true, "\"@\"", R"({"note":"}]\"{[\\","kbps":[]})"},
        {"null", false, "\"@\"", "null"},
        {"a number", true, "\"@\"", "-1.5e3"},
    };
    const std::optional<std::string> expected = RunCsvRecord(plain.dump());
    ASSERT_TRUE(expected);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = Replaced(placed(c.first), c.from, c.to);
        ASSERT_NE(line.find("samples\""), std::string::npos);
        EXPECT_EQ(RunCsvRecord(line), expected);  // every field the same
        const std::optional<HistoryRun> run = ParseHistoryLine(line, false);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->download.message, "samples");
    }
    // Samples whose text is broken leave the line to the parser, which refuses it.
    for (const std::string& broken : {R"({"kbps":[1,2})"s, "[1,\0 2]"s, R"("open)"s}) {
        EXPECT_FALSE(ParseHistoryLine(Replaced(placed(false), "\"@\"", broken), false));
    }
}

struct DamagedLine {
    const char* name;
    std::string line;
};

std::string Edited(const std::function<void(Json&)>& edit) {
    Json record = RecordJsonAt("2026-12-24T12:00:00Z");
    edit(record);
    return record.dump();
}

std::vector<DamagedLine> DamagedLines() {
    const std::string good = Edited([](Json&) {});
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    return {
        {"garbage", "this is no record"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a list", "[" + good + "]"},
        {"a bare value", "42"},
        {"another program's object", R"({"name":"x","value":1})"},
        {"two objects", good + good},
        {"no time", Edited([](Json& r) { r.erase("time"); })},
        {"a time without offset", Edited([](Json& r) { r["time"] = "2026-12-24T12:00:00"; })},
        {"a time of no day", Edited([](Json& r) { r["time"] = "2026-02-30T12:00:00Z"; })},
        {"a time with a space", Edited([](Json& r) { r["time"] = "2026-12-24 12:00:00Z"; })},
        {"a time as a number", Edited([](Json& r) { r["time"] = kNoon; })},
        {"no upload", Edited([](Json& r) { r.erase("upload"); })},
        {"a download of text", Edited([](Json& r) { r["download"] = "fast"; })},
        {"bytes as text", Edited([](Json& r) { r["download"]["bytes"] = "12"; })},
        {"negative bytes", Edited([](Json& r) { r["download"]["bytes"] = -1; })},
        {"a rate beyond 32 bits", Edited([](Json& r) { r["upload"]["kbps"] = 1ull << 32; })},
        {"a flag of text", Edited([](Json& r) { r["download"]["performed"] = "yes"; })},
        {"latency as a list", Edited([](Json& r) { r["download"]["latency"] = Json::array(); })},
        {"a connection of a number",
         Edited([](Json& r) { r["download"]["per_connection"] = Json::array({1}); })},
        {"a NUL byte in a text", Replaced(good, "\"version\":\"1\"", "\"version\":\"1\0\""s)},
        {"a NUL byte between keys", Replaced(good, ",\"version\"", ",\0\"version\""s)},
        {"invalid UTF-8", Replaced(good, "\"version\":\"1\"", "\"version\":\"1\xff\xfe\"")},
        {"nested deeper than a record",
         Replaced(good, "\"stopped\":false", "\"stopped\":false,\"deep\":" + deep)},
    };
}

TEST(HistoryLine, WhatIsNotARunsRecordGivesNothing) {
    ASSERT_TRUE(ParseHistoryLine(Edited([](Json&) {}), false));  // the lines' good original
    for (const DamagedLine& damaged : DamagedLines()) {
        SCOPED_TRACE(damaged.name);
        EXPECT_FALSE(ParseHistoryLine(damaged.line, false));
        EXPECT_FALSE(ParseHistoryLine(damaged.line, true));
    }
}

// The lines of runs at noon plus i minutes, i from 0.
std::vector<std::string> GoodLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(JsonLine(RecordAt("2026-12-24T12:" + std::string(i < 10 ? "0" : "") +
                                          std::to_string(i) + ":00Z")));
    }
    return lines;
}

std::vector<int64_t> StartsOf(const std::vector<HistoryRun>& runs) {
    std::vector<int64_t> starts;
    for (const HistoryRun& run : runs) {
        starts.push_back(run.startedAt);
    }
    return starts;
}

TEST(ReadHistory, DamagedLinesAreCountedAndPassedOver) {
    const test::TempDir dir;
    const std::vector<std::string> good = GoodLines(30);
    std::string text;
    std::vector<int64_t> expected;
    size_t i = 0;
    const std::vector<DamagedLine> damaged = DamagedLines();
    for (const DamagedLine& line : damaged) {
        text += good[i] + line.line + "\n";
        expected.push_back(kNoon + static_cast<int64_t>(i) * 60);
        ++i;
    }
    text += "\n \r\n" + good[i];  // blank lines are no damage
    expected.push_back(kNoon + static_cast<int64_t>(i) * 60);
    test::WriteText(dir.File("history.jsonl"), text);

    const HistoryRead read = ReadHistory(dir.File("history.jsonl"));
    EXPECT_EQ(StartsOf(read.runs), expected);
    EXPECT_EQ(read.damagedLines, damaged.size());
    EXPECT_FALSE(read.olderLeftOut);
    EXPECT_EQ(read.error, "");
}

// A run being appended while the file is read ends it without its line feed.
TEST(ReadHistory, TheLastLineWithoutItsLineFeedIsLeftOut) {
    const std::vector<std::string> good = GoodLines(3);
    const std::string whole = good[2].substr(0, good[2].size() - 1);
    const struct {
        const char* name;
        std::string last;
        size_t runs;
    } cases[] = {
        {"whole", good[2], 3},
        {"half a record", good[2].substr(0, good[2].size() / 2), 2},
        {"all of it but the line feed", whole, 2},
    };
    const test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteText(dir.File("history.jsonl"), good[0] + good[1] + c.last);
        const HistoryRead read = ReadHistory(dir.File("history.jsonl"));
        EXPECT_EQ(read.runs.size(), c.runs);
        EXPECT_EQ(read.damagedLines, 0u);
    }
}

// Only the end of a large file is read, from the first line that begins in it.
TEST(ReadHistory, OnlyTheLastBytesAreRead) {
    const std::vector<std::string> good = GoodLines(5);
    const uint64_t line = good[0].size();
    ASSERT_EQ(good[4].size(), line);
    std::string text;
    for (const std::string& each : good) {
        text += each;
    }
    const test::TempDir dir;
    test::WriteText(dir.File("history.jsonl"), text);
    const struct {
        uint64_t maxBytes;
        size_t runs;
    } cases[] = {
        {5 * line + 100, 5},
        {5 * line, 5},
        {5 * line - 1, 4},
        {2 * line + 1, 2},
        {2 * line, 2},
        {2 * line - 1, 1},
        {1, 0},
        {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxBytes);
        const HistoryRead read = ReadHistory(dir.File("history.jsonl"), c.maxBytes);
        ASSERT_EQ(read.runs.size(), c.runs);
        EXPECT_EQ(read.damagedLines, 0u);  // the cut first line is no damage
        EXPECT_EQ(read.olderLeftOut, c.maxBytes < 5 * line);
        if (c.runs > 0) {
            EXPECT_EQ(read.runs.back().startedAt, kNoon + 4 * 60);  // the newest
            EXPECT_EQ(read.runs.front().startedAt, kNoon + static_cast<int64_t>(5 - c.runs) * 60);
        }
    }
}

// The process's peak of memory so far.
long PeakKib() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// AddressSanitizer's allocator keeps freed blocks aside, so its peak says nothing of ours.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakTells = false;
#else
constexpr bool kPeakTells = true;
#endif

// A corrupt stretch of 96 MiB without a line feed (a hole: no disk space) is counted as
// damage and passed over, never held whole: what is held of it before it is known to be
// too long, with what the allocator keeps of that growth, stays below its length.
TEST(ReadHistory, AnAbsurdlyLongLineIsPassedOver) {
    const std::vector<std::string> good = GoodLines(2);
    const test::TempDir dir;
    const std::string path = dir.File("history.jsonl");
    const auto holeEnd = static_cast<off_t>(good[0].size() + (96 << 20));
    test::WriteText(path, good[0]);
    {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, holeEnd), 0);
        ASSERT_EQ(lseek(fd, 0, SEEK_END), holeEnd);
        const std::string rest = "\n" + good[1];
        ASSERT_EQ(write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
        close(fd);
    }
    const long lineKib = 96 << 10;
    long peak = PeakKib();
    const std::string csv = HistoryCsv(path, 0, kNoon * 2);
    EXPECT_EQ(csv, RunCsvHeader() + *RunCsvRecord(good[0]) + *RunCsvRecord(good[1]));
    EXPECT_TRUE(!kPeakTells || PeakKib() - peak < lineKib) << PeakKib() - peak << " KiB more";
    peak = PeakKib();
    const HistoryRead read = ReadHistory(path);
    EXPECT_EQ(StartsOf(read.runs), (std::vector<int64_t>{kNoon, kNoon + 60}));
    EXPECT_EQ(read.damagedLines, 1u);
    EXPECT_TRUE(!kPeakTells || PeakKib() - peak < lineKib) << PeakKib() - peak << " KiB more";
}

TEST(ReadHistory, AFileThatCannotBeReadSaysWhy) {
    const test::TempDir dir;
    const HistoryRead missing = ReadHistory(dir.File("history.jsonl"));
    EXPECT_TRUE(missing.runs.empty());
    EXPECT_EQ(missing.error, "");  // no runs yet

    const HistoryRead folder = ReadHistory(dir.Path());
    EXPECT_NE(folder.error.find(dir.Path()), std::string::npos) << folder.error;
    EXPECT_NE(folder.error.find(std::strerror(EISDIR)), std::string::npos) << folder.error;

    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    const HistoryRead pipe = ReadHistory(dir.File("pipe"));  // must not wait for a writer
    EXPECT_NE(pipe.error.find("not a regular file"), std::string::npos) << pipe.error;

    if (geteuid() == 0) {
        return;  // root reads any file
    }
    test::WriteText(dir.File("private.jsonl"), GoodLines(1)[0]);
    ASSERT_EQ(chmod(dir.File("private.jsonl").c_str(), 0), 0);
    const HistoryRead denied = ReadHistory(dir.File("private.jsonl"));
    EXPECT_NE(denied.error.find(std::strerror(EACCES)), std::string::npos) << denied.error;
}

HistoryRun RunAt(int64_t startedAt) {
    HistoryRun run;
    run.startedAt = startedAt;
    return run;
}

TEST(RunsWithin, EachRangeReachesBackItsDaysAndKeepsTheOrder) {
    const int64_t now = kNoon;
    const int64_t day = 86400;
    // Newest first, to show the order is the caller's.
    const std::vector<int64_t> starts = {now + 5,        now,
                                         now - day,      now - day - 1,
                                         now - 7 * day,  now - 7 * day - 1,
                                         now - 30 * day, now - 30 * day - 1};
    std::vector<HistoryRun> runs;
    for (const int64_t start : starts) {
        runs.push_back(RunAt(start));
    }
    const struct {
        HistoryRange range;
        size_t count;  // the first count of starts
    } cases[] = {
        {HistoryRange::Day, 3},
        {HistoryRange::Week, 5},
        {HistoryRange::Month, 7},
        {HistoryRange::All, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.range));
        EXPECT_EQ(StartsOf(RunsWithin(runs, c.range, now)),
                  std::vector<int64_t>(starts.begin(), starts.begin() + c.count));
    }
}

TEST(SpreadOf, TheMedianAndTheTenthAndNinetiethPercentiles) {
    EXPECT_FALSE(SpreadOf({}));
    EXPECT_FALSE(SpreadOf({NAN}));
    const struct {
        std::vector<double> values;
        double median, low, high;
        size_t count;
    } cases[] = {
        {{7}, 7, 7, 7, 1},
        {{2, 1}, 1.5, 1.1, 1.9, 2},
        {{5, 1, 4, 2, 3}, 3, 1.4, 4.6, 5},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, 60, 20, 100, 11},
        {{3, NAN, 1, 2}, 2, 1.2, 2.8, 3},  // a figure that is no number is left out
    };
    for (const auto& c : cases) {
        const std::optional<Spread> spread = SpreadOf(c.values);
        ASSERT_TRUE(spread);
        EXPECT_DOUBLE_EQ(spread->median, c.median);
        EXPECT_DOUBLE_EQ(spread->low, c.low);
        EXPECT_DOUBLE_EQ(spread->high, c.high);
        EXPECT_EQ(spread->count, c.count);
    }
}

TEST(TargetsOf, PerformedTargetsOnceInTheOrderTheyCame) {
    std::vector<HistoryRun> runs(5);
    const char* downloads[] = {"http://b/", "http://a/", "http://c/", "http://b/", "http://a/"};
    const char* uploads[] = {"ftp://h:21/", "", "ftp://h:21/", "sftp://h:22/x", "ftp://h:21/"};
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i].download.target = downloads[i];
        runs[i].download.performed = i != 2;  // c was switched off
        runs[i].upload.target = uploads[i];
        runs[i].upload.performed = i != 1;
    }
    EXPECT_EQ(TargetsOf(runs, false), (std::vector<std::string>{"http://b/", "http://a/"}));
    EXPECT_EQ(TargetsOf(runs, true), (std::vector<std::string>{"ftp://h:21/", "sftp://h:22/x"}));
    EXPECT_TRUE(TargetsOf({}, false).empty());
}

// The export writes what --run --csv writes for the same runs: samples are no columns,
// and an older record's missing figures are empty fields in the same columns.
TEST(HistoryCsv, TheRunsOfTheRangeInTheColumnsOfRunCsv) {
    const std::vector<std::string> good = GoodLines(5);
    Json withSamples = Json::parse(good[2]);
    withSamples["download"]["samples"] =
        Json::parse(R"({"interval_ms":100,"kbps":[1,2],"probes":[{"at_ms":1,"ms":null}]})");
    Json older = Json::parse(good[3]);
    older["download"].erase("latency");
    older["upload"].erase("per_connection");
    const test::TempDir dir;
    test::WriteText(dir.File("history.jsonl"), good[0] + good[1] + "{\"time\":\n" +
                                                   LineOf(withSamples) + LineOf(older) + good[4]);

    const std::string csv = HistoryCsv(dir.File("history.jsonl"), kNoon + 60, kNoon + 3 * 60);
    EXPECT_EQ(csv, RunCsvHeader() + *RunCsvRecord(good[1]) + *RunCsvRecord(good[2]) +
                       *RunCsvRecord(good[3]));
    EXPECT_EQ(HistoryCsv(dir.File("none.jsonl"), 0, kNoon), RunCsvHeader());
}

}  // namespace
}  // namespace quindle
