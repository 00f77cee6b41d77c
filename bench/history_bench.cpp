// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of reading the history back: the time and the peak memory of ReadHistory on
// a year of hourly runs with the samples of 30 s tests, and on 100 000 runs without
// samples (records of a version before them), each read in a fresh process of its own
// so that the peak is the reader's alone; and the parse of one line in its three ways.
// Prints a table; asserts nothing. Usage: history_bench FOLDER (the files go there).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "core/history.h"
#include "core/run_record.h"

namespace quindle {
namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr int64_t kYearStart = 1767225600;  // 2026-01-01T00:00:00Z

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A run as a real one looks: four connections, latency at rest and under load.
RunOutcome OutcomeOf(std::mt19937& random) {
    std::uniform_int_distribution<uint64_t> bytes(300'000'000, 400'000'000);
    RunOutcome outcome;
    outcome.settings.DownloadFileURL = "https://speed.example.net/files/1GB.bin";
    outcome.settings.FTPHost = "upload.example.net";
    outcome.settings.FTPPort = 21;
    outcome.settings.FTPDir = "incoming";
    outcome.settings.FTPUser = "meter";
    for (DirectionOutcome* direction : {&outcome.download, &outcome.upload}) {
        direction->performed = true;
        TransferReport& report = direction->report;
        report.bytes = bytes(random);
        report.microseconds = 30'000'000 + random() % 100'000;
        report.complete = true;
        report.endedBy = EndedBy::TimeLimit;
        report.connection = {0.0123, 0.0456, "203.0.113.7"};
        for (uint64_t i = 0; i < 4; ++i) {
            report.shares.push_back({report.bytes / 4, report.microseconds - i * 1000});
        }
        report.steadyBytes = report.bytes - 1'000'000;
        report.steadyMicroseconds = report.microseconds - 1'000'000;
        direction->rates = ComputeRates(report.bytes, report.microseconds);
        direction->idle = IdleLatency{10, 10, 11.25, 12.5, 0.75};
        direction->loaded = LoadedLatency{150, 148, 45.5, 33.0, 60000 / 45.5, "B", 41.25, 12u};
    }
    return outcome;
}

// What a 30 s test's samples hold: a rate every 100 ms, a probe every 200 ms.
Json SamplesOf(std::mt19937& random) {
    std::uniform_int_distribution<uint32_t> kbps(80'000, 120'000);
    std::uniform_int_distribution<int> microseconds(9'000, 60'000);
    Json samples;
    samples["interval_ms"] = 100;
    Json rates = Json::array();
    for (int i = 0; i < 300; ++i) {
        rates.push_back(kbps(random));
    }
    samples["kbps"] = std::move(rates);
    Json probes = Json::array();
    for (int i = 0; i < 150; ++i) {
        const double at = (i * 200'000 + microseconds(random)) / 1000.0;
        const bool lost = random() % 50 == 0;
        probes.push_back(
            {{"at_ms", at}, {"ms", lost ? Json(nullptr) : Json(microseconds(random) / 1000.0)}});
    }
    samples["probes"] = std::move(probes);
    return samples;
}

void WriteHistory(const std::string& path, int runs, bool withSamples) {
    std::mt19937 random(runs);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < runs; ++i) {
        const std::string line =
            JsonLine(RecordOf(OutcomeOf(random), kYearStart + i * 3600, "0.2.0"));
        if (!withSamples) {
            file << line;
            continue;
        }
        Json record = Json::parse(line);
        record["download"]["samples"] = SamplesOf(random);
        record["upload"]["samples"] = SamplesOf(random);
        file << record.dump() << '\n';
    }
}

// In the child: one read, its figures on stdout.
int ReadOnce(const std::string& path, uint64_t maxBytes) {
    const Clock::time_point start = Clock::now();
    const HistoryRead read = ReadHistory(path, maxBytes);
    std::printf("%zu runs%s, %.3f s", read.runs.size(),
                read.olderLeftOut ? " (the older left out)" : "", SecondsSince(start));
    return read.error.empty() && read.damagedLines == 0 ? 0 : 1;
}

// In the child: every line parsed one way, nothing kept.
int ParseEach(const std::string& path, const std::string& way) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    size_t lines = 0;
    size_t bytes = 0;
    size_t parsed = 0;
    const Clock::time_point start = Clock::now();
    while (std::getline(file, line)) {
        ++lines;
        bytes += line.size() + 1;
        if (way == "dom") {
            parsed += !Json::parse(line, nullptr, false).is_discarded();
        } else {
            parsed += ParseHistoryLine(line, way == "details").has_value();
        }
    }
    const double seconds = SecondsSince(start);
    std::printf("%.1f us a line, %.0f MB/s (%zu lines)", seconds * 1e6 / double(lines),
                double(bytes) / seconds / 1e6, lines);
    return parsed == lines ? 0 : 1;
}

struct ChildFigures {
    std::string printed;
    long peakKib = 0;
    double cpuSeconds = 0;  // beside the time printed, which the machine's load may stretch
};

// The program again as a child doing one thing, and what it printed and its peak.
ChildFigures InChild(const std::vector<std::string>& arguments) {
    int output[2];
    if (pipe(output) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(output[1]);
    ChildFigures figures;
    char buffer[512];
    ssize_t count = 0;
    while ((count = read(output[0], buffer, sizeof buffer)) > 0) {
        figures.printed.append(buffer, static_cast<size_t>(count));
    }
    close(output[0]);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    figures.peakKib = usage.ru_maxrss;
    figures.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        figures.printed += " (FAILED)";
    }
    return figures;
}

double MiB(uint64_t bytes) {
    return double(bytes) / double(1 << 20);
}

uint64_t SizeOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return static_cast<uint64_t>(file.tellg());
}

int Main(int argc, char** argv) {
    const std::string self = argv[0];
    if (argc == 4 && std::string(argv[1]) == "--read") {
        return ReadOnce(argv[2], std::strtoull(argv[3], nullptr, 10));
    }
    if (argc == 4 && std::string(argv[1]) == "--parse") {
        return ParseEach(argv[2], argv[3]);
    }
    if (argc == 2 && std::string(argv[1]) == "--idle") {
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string year = folder + "/year-with-samples.jsonl";
    const std::string many = folder + "/100000-without-samples.jsonl";
    std::printf("Writing the files...\n");
    WriteHistory(year, 8760, true);
    WriteHistory(many, 100'000, false);
    const long idleKib = InChild({self, "--idle"}).peakKib;
    std::printf("The reader's process alone peaks at %.1f MiB.\n\n", idleKib / 1024.0);
    std::printf(
        "| File | Size | Limit | Read, wall time | CPU time | Peak memory |\n"
        "|---|---|---|---|---|---|\n");
    for (const auto& [path, name] :
         {std::pair{year, "8760 runs with samples"}, std::pair{many, "100 000 runs without"}}) {
        for (const uint64_t limit :
             {uint64_t(64) << 20, uint64_t(128) << 20, uint64_t(160) << 20, ~uint64_t(0)}) {
            const ChildFigures figures = InChild({self, "--read", path, std::to_string(limit)});
            const std::string limitText =
                limit == ~uint64_t(0) ? "none" : std::to_string(limit >> 20) + " MiB";
            std::printf("| %s | %.1f MiB | %s | %s | %.3f s | %.1f MiB |\n", name,
                        MiB(SizeOf(path)), limitText.c_str(), figures.printed.c_str(),
                        figures.cpuSeconds, figures.peakKib / 1024.0);
        }
    }
    std::printf("\nOne line of %.1f KiB on average, parsed (the year's file, one line held):\n\n",
                double(SizeOf(year)) / 8760 / 1024);
    std::printf("| Way | Cost | Peak memory |\n|---|---|---|\n");
    for (const char* way : {"dom", "overview", "details"}) {
        const ChildFigures figures = InChild({self, "--parse", year, way});
        std::printf("| %s | %s | %.1f MiB |\n", way, figures.printed.c_str(),
                    figures.peakKib / 1024.0);
    }
    std::printf(
        "\ndom: the library's own parse to a whole object; overview: ParseHistoryLine "
        "without samples (what ReadHistory does); details: with them.\n");
    return 0;
}

}  // namespace
}  // namespace quindle

int main(int argc, char** argv) {
    return quindle::Main(argc, argv);
}
