// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/history.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "core/file_lines.h"
#include "core/history_line.h"
#include "core/run_csv.h"

namespace quindle {
namespace {

// Longer than any record: one of a test of some hours with its samples is a few MiB.
// A longer line is damage, and is passed over without being held.
constexpr uint64_t kLongestRecord = 32ull << 20;

// How many line feeds the file's bytes [from, end) hold, an upper bound of the runs in
// them: the runs' list then takes what they need, not up to twice as much. Nothing, with
// errno set, when reading failed.
std::optional<size_t> LineFeedsIn(int fd, uint64_t from, uint64_t end) {
    size_t lineFeeds = 0;
    const bool read = ForEachBlock(fd, from, end, [&lineFeeds](std::string_view block) {
        lineFeeds += static_cast<size_t>(std::count(block.begin(), block.end(), '\n'));
    });
    return read ? std::optional(lineFeeds) : std::nullopt;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::string CannotRead(const std::string& path, const std::string& reason) {
    return "The history file \"" + path + "\" could not be read: " + reason + ".";
}

// The open file's length, or why it cannot be read as a history.
std::optional<uint64_t> LengthOf(int fd, std::string& problem) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        problem = std::strerror(EISDIR);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.st_size);
}

// O_NONBLOCK: a FIFO in the file's place must not hold the reader.
int OpenHistory(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

void ReadLines(const std::string& path, uint64_t maxBytes, HistoryRead& read) {
    FileDescriptor file(OpenHistory(path));
    if (file.Get() < 0) {
        if (errno != ENOENT) {
            read.error = CannotRead(path, std::strerror(errno));
        }
        return;
    }
    std::string problem;
    const std::optional<uint64_t> length = LengthOf(file.Get(), problem);
    if (!length) {
        read.error = CannotRead(path, problem);
        return;
    }
    const uint64_t from = *length > maxBytes ? *length - maxBytes : 0;
    read.olderLeftOut = from > 0;
    const std::optional<size_t> lineFeeds = LineFeedsIn(file.Get(), from, *length);
    if (!lineFeeds) {
        read.error = CannotRead(path, std::strerror(errno));
        return;
    }
    read.runs.reserve(*lineFeeds);
    const auto onLine = [&read](uint64_t start, std::optional<std::string_view> line) {
        if (line && IsBlank(*line)) {
            return;
        }
        std::optional<HistoryRun> run = line ? RunOfLine(*line, false) : std::nullopt;
        if (run) {
            run->fileOffset = start;
            read.runs.push_back(std::move(*run));
        } else {
            ++read.damagedLines;
        }
    };
    if (!ForEachLine(file.Get(), from, *length, std::min(maxBytes, kLongestRecord), onLine)) {
        read.error = CannotRead(path, std::strerror(errno));
    }
}

// The value at that share of the sorted values, linear between neighbours.
double Percentile(const std::vector<double>& sorted, double share) {
    const double position = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(std::floor(position));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double part = position - static_cast<double>(below);
    return sorted[below] + part * (sorted[above] - sorted[below]);
}

}  // namespace

HistoryRead ReadHistory(const std::string& path, uint64_t maxBytes) {
    HistoryRead read;
    try {
        ReadLines(path, maxBytes, read);
    } catch (const std::exception& failure) {
        read.error = CannotRead(path, failure.what());  // out of memory: what was read stays
    }
    return read;
}

int64_t RangeStart(HistoryRange range, int64_t now) {
    switch (range) {
        case HistoryRange::Day:
            return now - 86400;
        case HistoryRange::Week:
            return now - 7 * 86400;
        case HistoryRange::Month:
            return now - 30 * 86400;
        case HistoryRange::All:
            break;
    }
    return std::numeric_limits<int64_t>::min();
}

std::vector<HistoryRun> RunsWithin(const std::vector<HistoryRun>& runs, HistoryRange range,
                                   int64_t now) {
    if (range == HistoryRange::All) {
        return runs;
    }
    const int64_t since = RangeStart(range, now);
    std::vector<HistoryRun> within;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(within),
                 [since](const HistoryRun& run) { return run.startedAt >= since; });
    return within;
}

std::optional<Spread> SpreadOf(std::vector<double> values) {
    std::erase_if(values, [](double value) { return std::isnan(value); });  // no order for them
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    return Spread{Percentile(values, 0.5), Percentile(values, 0.1), Percentile(values, 0.9),
                  values.size()};
}

std::vector<std::string> TargetsOf(const std::vector<HistoryRun>& runs, bool upload) {
    std::vector<std::string> targets;
    std::unordered_set<std::string> seen;
    for (const HistoryRun& run : runs) {
        const HistoryDirection& direction = upload ? run.upload : run.download;
        if (direction.performed && seen.insert(direction.target).second) {
            targets.push_back(direction.target);
        }
    }
    return targets;
}

bool RunInvolves(const HistoryRun& run, const std::string& target) {
    return target.empty() || (run.download.performed && run.download.target == target) ||
           (run.upload.performed && run.upload.target == target);
}

std::string HistoryCsv(const std::string& path, int64_t from, int64_t to,
                       const std::string& target) {
    std::string csv = RunCsvHeader();
    try {
        FileDescriptor file(OpenHistory(path));
        std::string problem;
        const std::optional<uint64_t> length =
            file.Get() >= 0 ? LengthOf(file.Get(), problem) : std::nullopt;
        if (!length) {
            return csv;
        }
        // The whole file, one line at a time: parsed once to find its start, once more
        // as CSV when it is in the range.
        ForEachLine(file.Get(), 0, *length, kLongestRecord,
                    [&](uint64_t, std::optional<std::string_view> line) {
                        const std::optional<HistoryRun> run =
                            line ? RunOfLine(*line, false) : std::nullopt;
                        if (run && run->startedAt >= from && run->startedAt <= to &&
                            RunInvolves(*run, target)) {
                            csv += RunCsvRecord(*line).value_or("");
                        }
                    });
    } catch (const std::exception&) {
        // out of memory: the runs so far
    }
    return csv;
}

std::optional<HistoryRun> ReadRunAt(const std::string& path, uint64_t offset) {
    try {
        FileDescriptor file(OpenHistory(path));
        const std::optional<std::string> line =
            file.Get() >= 0 ? LineAt(file.Get(), offset, kLongestRecord) : std::nullopt;
        std::optional<HistoryRun> run = line ? RunOfLine(*line, true) : std::nullopt;
        if (run) {
            run->fileOffset = offset;
        }
        return run;
    } catch (const std::exception&) {
        return std::nullopt;  // out of memory
    }
}

std::optional<HistoryRun> ReadLastRun(const std::string& path) {
    FileDescriptor file(OpenHistory(path));
    std::string problem;
    const std::optional<uint64_t> length =
        file.Get() >= 0 ? LengthOf(file.Get(), problem) : std::nullopt;
    if (!length) {
        return std::nullopt;
    }
    // From the end, past a few damaged lines at most.
    uint64_t before = *length;
    for (int line = 0; line < 16; ++line) {
        const std::optional<uint64_t> start =
            LastLineStart(file.Get(), *length, before, kLongestRecord);
        if (!start) {
            return std::nullopt;
        }
        if (std::optional<HistoryRun> run = ReadRunAt(path, *start)) {
            return run;
        }
        if (*start == 0) {
            return std::nullopt;
        }
        before = *start - 1;  // the line feed that ends the line before
    }
    return std::nullopt;
}

}  // namespace quindle
