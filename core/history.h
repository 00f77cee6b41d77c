// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/samples.h"

namespace quindle {

// One connection's part, as the record keeps it.
struct ConnectionPart {
    uint64_t bytes = 0;
    double milliseconds = 0;
    std::string protocol = {};  // empty where the record does not say (older records)
    std::optional<uint16_t> localPort = {};
};

// One direction of a run, as read back from its record; a figure the record holds as
// null is nothing here.
struct HistoryDirection {
    bool performed = false;
    // The address tested against: the download address; the upload address, or
    // ftp://host:port/folder for the FTP settings. Runs are grouped by it.
    std::string target;
    uint64_t bytes = 0;
    double milliseconds = 0;
    uint32_t kbps = 0;
    int32_t KBps = 0;
    bool complete = false;
    std::string endedBy;  // size, end_of_file, time_limit, stop, failure; empty: not run
    std::string message;
    std::string cause;         // what the message named as its cause; older records lack it
    std::string laterMessage;  // a box after the first (a failed delete); older records lack it
    std::optional<double> connectSeconds;
    std::optional<double> replySeconds;  // first byte (download) or login reply (upload)
    std::string peerIp;
    std::string localIp;  // older records lack it
    std::vector<ConnectionPart> connections;
    std::optional<uint32_t> steadyKbps;
    std::optional<double> idleMedianMs;
    std::optional<double> idleMinimumMs;
    std::optional<double> idleJitterMs;
    std::optional<double> idleLostShare;
    std::optional<double> loadedMedianMs;
    std::optional<double> latencyIncreaseMs;
    std::optional<double> rpm;
    std::string grade;  // empty where not measured
    std::optional<double> smoothedRttMs;
    std::optional<uint32_t> retransmits;
    RateSeries rate;                  // empty unless read with samples
    std::vector<ProbeSample> probes;  // empty unless read with samples
};

struct HistoryRun {
    int64_t startedAt = 0;  // seconds since the epoch, from the record's time
    std::string timeText;   // the record's own: 2026-12-24T13:05:00+01:00
    std::string version;
    bool stopped = false;
    HistoryDirection download;
    HistoryDirection upload;
    uint64_t fileOffset = 0;  // where its line starts in the history file, when read from one
};

// One record (one line of the history, or of --run --json); nothing when the line is
// not a run's record (damaged, cut short, another program's). withSamples: keep the
// rate and probe samples too (the details of one run, not a month's overview).
std::optional<HistoryRun> ParseHistoryLine(const std::string& line, bool withSamples);

// What was read of a history file, oldest run first.
struct HistoryRead {
    std::vector<HistoryRun> runs;
    size_t damagedLines = 0;    // lines that were not a run's record, skipped
    bool olderLeftOut = false;  // the file was larger than the limit: its start was not read
    std::string error;          // the file could not be read at all (a missing file is none)
};

// Reads at most the last maxBytes of the file (whole lines only), without samples; a
// damaged line is counted and skipped, never fatal. A run being appended meanwhile
// shows as a cut-off last line, which is left out without counting as damage.
// The limit holds a year of hourly runs of 30 s tests with their samples (about 126 MiB),
// read in about a second into some 15 MiB.
inline constexpr uint64_t kHistoryReadLimit = 160ull << 20;
HistoryRead ReadHistory(const std::string& path, uint64_t maxBytes = kHistoryReadLimit);

// The run whose line starts at offset, with its samples (a run the History shows,
// opened in Details); nothing when the line there is no run's record.
std::optional<HistoryRun> ReadRunAt(const std::string& path, uint64_t offset);
// The newest run of the file, with its samples; nothing for a file without one.
std::optional<HistoryRun> ReadLastRun(const std::string& path);

// The runs a time range shows: the last day, week or month before now, or all.
enum class HistoryRange { Day, Week, Month, All };
std::vector<HistoryRun> RunsWithin(const std::vector<HistoryRun>& runs, HistoryRange range,
                                   int64_t now);
// The earliest start a range shows: now less a day, a week or 30 days; for All, the
// earliest time there is.
int64_t RangeStart(HistoryRange range, int64_t now);

// The middle and the spread of a set of figures: the median, and the 10th and 90th
// percentiles (linear between neighbours); nothing for no figures.
struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
    size_t count = 0;
};
std::optional<Spread> SpreadOf(std::vector<double> values);

// Whether a run tested against the target (either way); every run for an empty one.
bool RunInvolves(const HistoryRun& run, const std::string& target);

// The targets of the runs in their order of first appearance, each once.
std::vector<std::string> TargetsOf(const std::vector<HistoryRun>& runs, bool upload);

// The history's lines for the runs whose start lies in [from, to] and that involve the
// target (RunInvolves), as CSV with its header: the columns of quindle --run --csv, one
// record per run.
std::string HistoryCsv(const std::string& path, int64_t from, int64_t to,
                       const std::string& target = {});

}  // namespace quindle
