#pragma once

#include <cstdint>
#include <string>

#include "core/transfer.h"
#include "platform/internet_client.h"
#include "platform/notifier.h"
#include "platform/progress_view.h"
#include "platform/tick_counter.h"

namespace quindle {

// What the two measurements need from the platform besides their window elements.
struct MeasurementPlatform {
    InternetClient& client;
    TickCounter& clock;
    Notifier& notifier;
};

// Fetches url and times its bytes until expectedBytes have come, the data ends, the
// time limit passes or the user cancels. Reads MaxKbps, MaxTestTime and CancelTest.
// report, when given, receives what was measured besides the rates.
TransferResult MeasureDownload(const MeasurementPlatform& platform, ProgressView& view,
                               const std::string& url, uint64_t expectedBytes,
                               TransferReport* report = nullptr);

// Stores the file at localPath on the configured FTP server under its own name,
// times it, and deletes it again. Reads the FTP settings, MaxKbps, MaxTestTime and
// CancelTest. report as for MeasureDownload.
TransferResult MeasureUpload(const MeasurementPlatform& platform, ProgressView& view,
                             const std::string& localPath, TransferReport* report = nullptr);

}  // namespace quindle
