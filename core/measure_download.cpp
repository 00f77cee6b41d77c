#include <vector>

#include "base/agent_name.h"
#include "core/globals.h"
#include "core/measure.h"
#include "core/measure_messages.h"

namespace quindle {

TransferResult MeasureDownload(const MeasurementPlatform& platform, ProgressView& view,
                               const std::string& url, uint64_t expectedBytes,
                               TransferReport* report) {
    std::vector<std::byte> buffer(kBlockSize);
    TransferMeter meter(platform.clock, view, expectedBytes, TestSettings.MaxKbps,
                        TestSettings.MaxTestTime);
    meter.Prepare();

    auto session = platform.client.OpenSession(kAgentName, [&] { return meter.KeepWaiting(); });
    if (!session) {
        ReportFailure(platform.notifier, "Unable to connect to the internet");
        return {};
    }
    auto file = session->OpenUrl(url);
    if (!file) {
        ReportFailure(platform.notifier,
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
        if (CancelTest || !read.ok || dataEnded || meter.Count() >= expectedBytes) {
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
