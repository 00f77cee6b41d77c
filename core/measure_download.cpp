// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/agent_name.h"
#include "core/connection_ramp.h"
#include "core/load_probes.h"
#include "core/measure.h"
#include "core/measure_messages.h"

namespace quindle {

DownloadTest DownloadTestOf(const TestSettingsRecord& settings) {
    return {settings.DownloadFileURL,
            static_cast<uint64_t>(settings.DownloadFileSize),
            {settings.MaxKbps, settings.MaxTestTime},
            std::clamp(settings.Connections, kAutomaticConnections, kMaxConnections),
            settings.Latency ? settings.DownloadFileURL : ""};
}

namespace {

constexpr const char* kIncompleteText =
    QUINDLE_TEXT("Unable to download entire file. Results may be inaccurate.");
constexpr const char* kNotFoundText = QUINDLE_TEXT("Unable to locate download file.");

// One of several connections fetching the same file.
struct Fetch {
    std::unique_ptr<UrlHandle> file;
    uint64_t bytes = 0;
    uint64_t startUs = 0;  // its request went out, known from its first bytes on
    uint64_t lastByteUs = 0;
    bool done = false;
    bool dataEnded = false;  // before its size was in
    // Its share is in the bytes the meter expects; one the ramp added counts from its
    // first bytes, so that one the server never answers only ends the ramp.
    bool counted = true;
};

// An answer that came only after the time limit had passed moved nothing within it,
// so no rate is made of it: the user is warned that the file did not come, and why.
// True when that is so.
bool AnsweredTooLate(const MeasurementPlatform& platform, const DownloadTest& test,
                     const StopRequest& stop, const UrlHandle& file) {
    const uint64_t limitUs = uint64_t(std::max(test.limits.maxTestTime, 0)) * 1'000'000;
    const uint64_t sinceUs = file.MicrosecondsSinceRequest().value_or(0);
    if (limitUs == 0 || sinceUs <= limitUs) {
        return false;  // a limit of 0 reads one block whatever it took
    }
    if (!stop.Requested()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", double(sinceUs) / 1e6);
        platform.notifier.Beep(BeepKind::Exclamation);
        platform.notifier.ShowMessage(
            BoxKind::Warning, {kIncompleteText, {}},
            {QUINDLE_TEXT("The server took %1 s to answer, longer than the time limit."),
             {seconds}});
    }
    return true;
}

// Asks for the file on every connection at once, so that their shares are even from
// the first round trip, then waits for the first one's answer, so that a wrong address
// is told once. The clock runs from the first request. False when not even the first
// could be opened, or it was answered only after the time limit (the user has been
// told); then none is left open.
bool OpenFetches(const MeasurementPlatform& platform, InternetSession& session,
                 const DownloadTest& test, const StopRequest& stop, TransferMeter& meter,
                 std::vector<Fetch>& fetches) {
    for (Fetch& fetch : fetches) {
        fetch.file = session.StartUrl(test.url);
    }
    Fetch& first = fetches.front();
    if (!first.file || !first.file->AwaitAnswer()) {
        const UserText cause = first.file ? first.file->FailureReason() : session.FailureReason();
        fetches.clear();  // before the session they came from
        ReportFailure(platform.notifier, stop, {kNotFoundText, {}}, cause);
        return false;
    }
    if (AnsweredTooLate(platform, test, stop, *first.file)) {
        fetches.clear();
        return false;
    }
    meter.Start(first.file->MicrosecondsSinceRequest().value_or(0));
    first.startUs = meter.StartMicroseconds();
    for (size_t i = 1; i < fetches.size(); ++i) {
        if (!fetches[i].file) {
            fetches[i].done = true;
            meter.NoteConnectionCutShort();
        }
    }
    return true;
}

// Reads one round: all that has come on each connection, in turn. Says whether any
// is still going, whether anything came, and whether one the ramp added was never
// answered.
struct Round {
    bool left = false;
    bool arrived = false;
    bool addedFailed = false;
};
Round ReadRound(const MeasurementPlatform& platform, const DownloadTest& test,
                const StopRequest& stop, TransferMeter& meter, std::vector<Fetch>& fetches) {
    Round round;
    for (Fetch& fetch : fetches) {
        if (stop.Requested()) {
            return {};  // a Stop in the pump of one connection's block ends them all
        }
        if (fetch.done) {
            continue;
        }
        const ReadResult read = fetch.file->ReadArrived();
        if (read.pending) {
            round.left = true;
            continue;
        }
        const uint64_t nowUs = platform.clock.NowMicroseconds();
        if (fetch.bytes == 0) {
            const uint64_t since = fetch.file->MicrosecondsSinceRequest().value_or(0);
            fetch.startUs = fetch.startUs != 0 ? fetch.startUs : nowUs - std::min(since, nowUs);
        }
        if (!read.ok || read.bytes == 0) {
            fetch.done = true;
            fetch.dataEnded = read.ok;
            // Of a file whose size nobody knows, the end of the data is the whole.
            const bool cutShort =
                test.expectedBytes == kSizeUnknown ? !read.ok : fetch.bytes < test.expectedBytes;
            if (!fetch.counted) {
                round.addedFailed = true;
            } else if (cutShort) {
                meter.NoteConnectionCutShort();
            }
            continue;
        }
        if (!fetch.counted) {
            fetch.counted = true;
            meter.ExpectMore(test.expectedBytes);
        }
        round.arrived = true;
        fetch.bytes += read.bytes;
        fetch.lastByteUs = nowUs;
        fetch.done = fetch.bytes >= test.expectedBytes;
        round.left = round.left || !fetch.done;
        meter.AddBlock(read.bytes);
    }
    return round;
}

// Takes all that has come on each connection in turn, waiting only when none had
// anything; each connection stops at the size, the end of its data or a failure,
// and all of them at the time limit or a Stop. With a ramp, a connection is added
// whenever it says so, until one is not answered.
void ReadFetches(const MeasurementPlatform& platform, InternetSession& session,
                 const DownloadTest& test, const StopRequest& stop, TransferMeter& meter,
                 std::vector<Fetch>& fetches, std::optional<ConnectionRamp>& ramp) {
    while (!stop.Requested() && meter.WithinTimeLimit()) {
        const Round round = ReadRound(platform, test, stop, meter, fetches);
        if (round.addedFailed) {
            ramp.reset();
        }
        if (!round.left) {
            return;
        }
        if (ramp &&
            ramp->AddOneNow(platform.clock.NowMicroseconds(), meter.Count(), fetches.size())) {
            Fetch& added = fetches.emplace_back();
            added.counted = false;
            added.file = session.StartUrl(test.url);
            if (!added.file) {
                fetches.pop_back();
                ramp.reset();
            }
        }
        if (round.arrived) {
            session.AdvanceNetwork();
        } else {
            const bool waitOn = session.AwaitNetwork();
            meter.AddBlock(0);  // the countdown and the time limit go on while it waits
            if (!waitOn) {
                return;
            }
        }
    }
}

// The report of a download over several connections, with each one's share.
TransferReport ReportOf(const TransferMeter& meter, const std::vector<Fetch>& fetches,
                        LoadSamples load) {
    const bool dataEnded = std::any_of(fetches.begin(), fetches.end(),
                                       [](const Fetch& fetch) { return fetch.dataEnded; });
    TransferReport report = meter.Report(dataEnded);
    report.load = std::move(load);
    report.connection = fetches.front().file->Figures();
    for (const Fetch& fetch : fetches) {
        if (fetch.counted) {
            const uint64_t us = fetch.bytes > 0 ? fetch.lastByteUs - fetch.startUs : 0;
            const ConnectionFigures figures =
                fetch.file ? fetch.file->Figures() : ConnectionFigures{};
            report.shares.push_back({fetch.bytes, us, figures.protocol, figures.localPort});
        }
    }
    AddUpTo(report.shares, report.bytes);
    return report;
}

TransferResult MeasureOverConnections(const MeasurementPlatform& platform, ProgressView& view,
                                      const DownloadTest& test, const StopRequest& stop,
                                      TransferReport* report) {
    // Automatic: one to start with, and more while the rate still rises.
    const bool automatic = test.connections == kAutomaticConnections;
    std::vector<Fetch> fetches(automatic ? 1 : static_cast<size_t>(test.connections));
    const uint64_t expected =
        test.expectedBytes == kSizeUnknown ? kSizeUnknown : test.expectedBytes * fetches.size();
    TransferMeter meter(platform.clock, view, stop, expected, test.limits);
    meter.Prepare();
    auto session = platform.client.OpenSession(kAgentName, [&] { return meter.KeepWaiting(); });
    if (!session) {
        ReportFailure(platform.notifier, stop, {kNoInternetText, {}}, {});
        return {};
    }
    if (!OpenFetches(platform, *session, test, stop, meter, fetches)) {
        return {};
    }
    std::optional<LoadProbes> probes;
    ProbeDuring(probes, test.probeAddress, *session, meter, [&fetches] {
        std::vector<TcpFigures> tcp;
        for (const Fetch& fetch : fetches) {
            if (const auto figures = fetch.file && !fetch.done ? fetch.file->Tcp() : std::nullopt) {
                tcp.push_back(*figures);
            }
        }
        return tcp;
    });
    std::optional<ConnectionRamp> ramp;
    if (automatic) {
        ramp.emplace(platform.clock.NowMicroseconds());
    }
    ReadFetches(platform, *session, test, stop, meter, fetches, ramp);
    if (std::all_of(fetches.begin(), fetches.end(),
                    [](const Fetch& fetch) { return fetch.dataEnded || !fetch.counted; })) {
        meter.NoteDataEnded();
    }
    meter.Stop();
    LoadSamples load = FinishProbes(probes);
    if (report) {
        *report = ReportOf(meter, fetches, std::move(load));
    }
    // What ended the first connection that ended before its size was in.
    UserText cause;
    for (const Fetch& fetch : fetches) {
        if (cause.empty() && fetch.file && fetch.done && fetch.bytes < test.expectedBytes) {
            cause = fetch.file->FailureReason();
        }
    }
    fetches.clear();
    session.reset();
    WarnIfIncomplete(meter, platform.notifier, kIncompleteText, cause);
    return meter.Result();
}

}  // namespace

namespace {

struct BlocksRead {
    bool dataEnded = false;
    bool failed = false;
};

// Reads the one connection's file block by block until its size is in, its data ends,
// a read fails, the time limit or a Stop.
BlocksRead ReadBlocks(UrlHandle& file, TransferMeter& meter, const StopRequest& stop,
                      uint64_t expectedBytes) {
    std::vector<std::byte> buffer(kBlockSize);
    BlocksRead blocks;
    for (;;) {
        // Only the count matters here, so the block is not copied out of the client.
        const ReadResult read = file.ReadDiscarding(buffer);
        meter.AddBlock(read.ok ? read.bytes : 0);
        blocks.dataEnded = read.ok && read.bytes == 0;
        blocks.failed = !read.ok;
        // A failed read ends the loop at once: retrying a broken connection only
        // spins until the time limit.
        if (stop.Requested() || !read.ok || blocks.dataEnded || meter.Count() >= expectedBytes ||
            !meter.WithinTimeLimit()) {
            return blocks;
        }
    }
}

}  // namespace

TransferResult MeasureDownload(const MeasurementPlatform& platform, ProgressView& view,
                               const DownloadTest& test, const StopRequest& stop,
                               TransferReport* report) {
    if (test.connections != 1) {
        return MeasureOverConnections(platform, view, test, stop, report);
    }
    const uint64_t expectedBytes = test.expectedBytes;
    TransferMeter meter(platform.clock, view, stop, expectedBytes, test.limits);
    meter.Prepare();

    auto session = platform.client.OpenSession(kAgentName, [&] { return meter.KeepWaiting(); });
    if (!session) {
        ReportFailure(platform.notifier, stop, {kNoInternetText, {}}, {});
        return {};
    }
    auto file = session->OpenUrl(test.url);
    if (!file) {
        ReportFailure(platform.notifier, stop, {kNotFoundText, {}}, session->FailureReason());
        return {};
    }
    if (AnsweredTooLate(platform, test, stop, *file)) {
        return {};
    }

    // The clock runs from the request, so the bytes that came with the answer's
    // headers carry their time; the connection's set-up stays out.
    meter.Start(file->MicrosecondsSinceRequest().value_or(0));
    std::optional<LoadProbes> probes;
    ProbeDuring(probes, test.probeAddress, *session, meter, [&file] {
        const auto figures = file->Tcp();
        return figures ? std::vector<TcpFigures>{*figures} : std::vector<TcpFigures>{};
    });
    const BlocksRead read = ReadBlocks(*file, meter, stop, expectedBytes);
    const bool dataEnded = read.dataEnded;
    if (dataEnded) {
        meter.NoteDataEnded();
    }
    meter.Stop();
    LoadSamples load = FinishProbes(probes);
    if (report) {
        *report = meter.Report(dataEnded);
        report->connection = file->Figures();
        report->load = std::move(load);
    }
    const UserText cause = read.failed || dataEnded ? file->FailureReason() : UserText{};
    file.reset();
    session.reset();

    WarnIfIncomplete(meter, platform.notifier, kIncompleteText, cause);
    return meter.Result();
}

}  // namespace quindle
