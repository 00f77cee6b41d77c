// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <vector>

#include "base/agent_name.h"
#include "core/measure.h"
#include "core/measure_messages.h"

namespace quindle {

DownloadTest DownloadTestOf(const TestSettingsRecord& settings) {
    return {settings.DownloadFileURL,
            static_cast<uint64_t>(settings.DownloadFileSize),
            {settings.MaxKbps, settings.MaxTestTime}};
}

TransferResult MeasureDownload(const MeasurementPlatform& platform, ProgressView& view,
                               const DownloadTest& test, const StopRequest& stop,
                               TransferReport* report) {
    const uint64_t expectedBytes = test.expectedBytes;
    std::vector<std::byte> buffer(kBlockSize);
    TransferMeter meter(platform.clock, view, stop, expectedBytes, test.limits);
    meter.Prepare();

    auto session = platform.client.OpenSession(kAgentName, [&] { return meter.KeepWaiting(); });
    if (!session) {
        ReportFailure(platform.notifier, stop, "Unable to connect to the internet");
        return {};
    }
    auto file = session->OpenUrl(test.url);
    if (!file) {
        ReportFailure(platform.notifier, stop,
                      WithReason("Unable to locate download file.", session->FailureReason()));
        return {};
    }

    // The clock runs from the request, so the bytes that came with the answer's
    // headers carry their time; the connection's set-up stays out.
    meter.Start(file->MicrosecondsSinceRequest().value_or(0));
    bool dataEnded = false;
    for (;;) {
        // Only the count matters here, so the block is not copied out of the client.
        const ReadResult read = file->ReadDiscarding(buffer);
        meter.AddBlock(read.ok ? read.bytes : 0);
        dataEnded = read.ok && read.bytes == 0;
        // A failed read ends the loop at once: retrying a broken connection only
        // spins until the time limit.
        if (stop.Requested() || !read.ok || dataEnded || meter.Count() >= expectedBytes) {
            break;
        }
        if (!meter.WithinTimeLimit()) {
            break;
        }
    }
    meter.Stop();
    if (report) {
        *report = meter.Report(dataEnded);
        report->connection = file->Figures();
    }
    file.reset();
    session.reset();
    buffer = {};

    WarnIfIncomplete(meter, platform.notifier,
                     "Unable to download entire file. Results may be inaccurate.");
    return meter.Result();
}

}  // namespace quindle
