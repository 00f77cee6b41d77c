// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/run_controller.h"

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <utility>

#include "base/ascii_text.h"
#include "base/user_text.h"
#include "core/load_probes.h"
#include "core/measure.h"
#include "core/rate_text.h"
#include "core/results_log.h"
#include "core/setting_text.h"
#include "core/upload_address.h"

namespace quindle {

namespace {

// Passes boxes and beeps on and keeps, for the results, the first box's text and
// cause (what went wrong with the test itself) and the last one after it (a delete
// that failed afterwards, say).
class MessageKeeper final : public Notifier {
  public:
    explicit MessageKeeper(Notifier& notifier) : notifier_(notifier) {}
    void Beep(BeepKind kind) override { notifier_.Beep(kind); }
    void ShowMessage(BoxKind kind, const UserText& text, const UserText& detail) override {
        if (first.empty()) {
            first = text;
            firstDetail = detail;
        } else {
            later = text;
        }
        notifier_.ShowMessage(kind, text, detail);
    }
    UserText first;
    UserText firstDetail;
    UserText later;

  private:
    Notifier& notifier_;
};

}  // namespace

bool DownloadConfigured(const TestSettingsRecord& settings, bool sizeCanBeAsked) {
    return !settings.DownloadFileURL.empty() && (settings.DownloadFileSize != 0 || sizeCanBeAsked);
}

bool SomeTestCanRun(const TestSettingsRecord& settings, bool sizeCanBeAsked) {
    return (settings.DoDownloadTest && DownloadConfigured(settings, sizeCanBeAsked)) ||
           (settings.DoUploadTest && UploadConfigured(settings));
}

NetworkPath NetworkPathOf(const TestSettingsRecord& settings) {
    return {settings.Interface, IpFamilyOf(settings.AddressFamily).value_or(IpFamily::Any)};
}

bool UploadConfigured(const TestSettingsRecord& settings) {
    const bool login = !settings.FTPUser.empty() && !settings.FTPPass.empty();
    if (settings.UploadURL.empty()) {
        return !settings.FTPHost.empty() && settings.FTPPort != 0 && login;
    }
    // An address that is not understood still runs, so that the user hears why.
    const std::optional<UploadAddress> address = ParseUploadAddress(settings.UploadURL);
    if (!address) {
        return true;
    }
    switch (FactsOf(address->protocol).login) {
        case StoreLoginKind::UserAndPassword:
            return login;
        case StoreLoginKind::User:
            return !settings.FTPUser.empty();  // the user's own key may stand for a password
        case StoreLoginKind::WhenAsked:
            return true;
    }
    return false;
}

namespace {

bool CanAskSize(const RunPlatform& platform) {
    return static_cast<bool>(platform.downloadSize);
}

// Where each direction's latency probes go; empty for a test that will not run or
// measures no latency.
struct ProbeAddresses {
    std::string download;
    std::string upload;
};
ProbeAddresses ProbeAddressesOf(const TestSettingsRecord& settings, const RunPlatform& platform) {
    ProbeAddresses addresses;
    if (settings.DoDownloadTest && DownloadConfigured(settings, CanAskSize(platform))) {
        addresses.download = DownloadTestOf(settings).probeAddress;
    }
    if (settings.DoUploadTest && UploadConfigured(settings)) {
        addresses.upload = UploadTestOf(settings, platform.programFile).probeAddress;
    }
    return addresses;
}

// The servers at rest, once, before the first test: each direction's own, probed
// once where both are the same.
void MeasureAtRest(const ProbeAddresses& addresses, const StopRequest& stop,
                   const RunPlatform& platform, RunDisplay& display, RunOutcome& run) {
    const auto atRest = [&](const std::string& address) -> std::optional<IdleLatency> {
        if (address.empty() || stop.Requested()) {
            return std::nullopt;
        }
        return SummarizeIdle(
            ProbeAtRest(platform.client, platform.clock, address, stop, [&] { display.Pump(); }));
    };
    run.download.idle = atRest(addresses.download);
    run.upload.idle =
        addresses.upload == addresses.download ? run.download.idle : atRest(addresses.upload);
}

// One test, when it has what it needs: its status line, then the measurement on the
// view of its direction, with the last box it showed kept. beforeMeasure runs after
// the status line, before the measurement; a Stop in it (during the probes at rest)
// ends the test there, asking the server nothing more.
template <typename Measure>
void RunOneTest(DirectionOutcome& outcome, bool configured, const std::string& status,
                const StopRequest& stop, const RunPlatform& platform, RunDisplay& display,
                Direction direction, const std::function<void()>& beforeMeasure, Measure measure) {
    if (!configured) {
        return;
    }
    display.ShowStatus(status);
    beforeMeasure();
    outcome.performed = true;
    if (stop.Requested()) {
        outcome.report.endedBy = EndedBy::Stop;
        return;
    }
    MessageKeeper keeper(platform.notifier);
    outcome.rates = measure(MeasurementPlatform{platform.client, platform.clock, keeper},
                            display.ProgressOf(direction), outcome.report);
    outcome.message = keeper.first;
    outcome.cause = keeper.firstDetail;
    outcome.laterMessage = keeper.later;
    const std::optional<double> idleMs = outcome.idle ? outcome.idle->medianMs : std::nullopt;
    outcome.loaded = SummarizeLoaded(outcome.report.load, idleMs);
}

// The size the server gives for the download, asked on a thread of its own while the
// display's events go on, so that Stop (or the window's closing) ends the question;
// nothing when the server does not say.
std::optional<uint64_t> AskDownloadSize(const std::string& url, const ContentLengthLookup& lookup,
                                        const StopRequest& stop, RunDisplay& display) {
    std::promise<std::optional<uint64_t>> answer;
    std::future<std::optional<uint64_t>> answered = answer.get_future();
    std::jthread asking([&](std::stop_token abandon) {
        answer.set_value(lookup(url, kContentLengthTimeout, std::move(abandon)));
    });
    // Bounded by the lookup's own timeout, and by a slice once it is abandoned.
    while (answered.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        display.Pump();
        if (stop.Requested()) {
            asking.request_stop();
        }
    }
    const std::optional<uint64_t> size = answered.get();
    return size && *size > 0 && !stop.Requested() ? size : std::nullopt;
}

void TestDownstream(DirectionOutcome& outcome, const TestSettingsRecord& settings,
                    const StopRequest& stop, const RunPlatform& platform, RunDisplay& display,
                    const std::function<void()>& beforeMeasure) {
    RunOneTest(
        outcome, DownloadConfigured(settings, CanAskSize(platform)),
        QUINDLE_TEXT("Testing downstream speed..."), stop, platform, display, Direction::Download,
        beforeMeasure,
        [&](const MeasurementPlatform& measurement, ProgressView& view, TransferReport& report) {
            DownloadTest test = DownloadTestOf(settings);
            if (test.expectedBytes == 0) {
                test.expectedBytes = AskDownloadSize(test.url, platform.downloadSize, stop, display)
                                         .value_or(kSizeUnknown);
                if (stop.Requested()) {
                    report.endedBy = EndedBy::Stop;  // while the server was asked
                    return TransferResult{};
                }
            }
            const TransferResult rates = MeasureDownload(measurement, view, test, stop, &report);
            // Told, so that a rate of the whole file is not taken for one of a known amount
            // (and a file that never ends for a slow link).
            if (test.expectedBytes == kSizeUnknown &&
                (report.endedBy == EndedBy::EndOfFile || report.endedBy == EndedBy::TimeLimit)) {
                platform.notifier.Beep(BeepKind::Asterisk);
                platform.notifier.ShowMessage(BoxKind::Information, {kSizeUnknownText, {}}, {});
            }
            return rates;
        });
}

void TestUpstream(DirectionOutcome& outcome, const TestSettingsRecord& settings,
                  const StopRequest& stop, const RunPlatform& platform, RunDisplay& display,
                  const std::function<void()>& beforeMeasure) {
    RunOneTest(
        outcome, UploadConfigured(settings), QUINDLE_TEXT("Testing upstream speed..."), stop,
        platform, display, Direction::Upload, beforeMeasure,
        [&](const MeasurementPlatform& measurement, ProgressView& view, TransferReport& report) {
            return MeasureUpload(measurement, view, UploadTestOf(settings, platform.programFile),
                                 stop, &report);
        });
}

void ShowResults(const RunPlatform& platform, RunDisplay& display, Direction direction,
                 DirectionOutcome& outcome) {
    outcome.bitRateText = BitRateText(outcome.rates.kbps, platform.locale.DecimalSeparator());
    outcome.byteRateText = ByteRateText(outcome.rates.KBps);
    display.ShowResult(direction, outcome.bitRateText, outcome.byteRateText);
}

}  // namespace

LogEntryTexts LogTextsOf(const RunOutcome& run) {
    LogEntryTexts texts;
    texts.downloadTested = run.settings.DoDownloadTest;
    texts.kbpsDown = run.download.bitRateText;
    texts.KBsDown = run.download.byteRateText;
    texts.uploadTested = run.settings.DoUploadTest;
    texts.kbpsUp = run.upload.bitRateText;
    texts.KBsUp = run.upload.byteRateText;
    return texts;
}

namespace {

void SaveTestResults(const RunPlatform& platform, RunOutcome& run) {
    const UserLocale::Clock now = platform.locale.LogClockNow();
    LogEntryTexts texts = LogTextsOf(run);
    texts.date = now.date;
    texts.time = now.time;

    const std::string& path = platform.files.logFile;
    if (!platform.files.besideProgram) {
        MakePrivateFoldersFor(path);  // a failure shows as the append's own
    }
    if (!AppendLogEntry(path, FormatLogEntry(texts))) {
        run.logFailed = true;
        platform.notifier.Beep(BeepKind::Exclamation);
        platform.notifier.ShowMessage(
            BoxKind::Warning,
            {QUINDLE_TEXT("The results could not be written to the log file \"%1\"."), {path}}, {});
    }
}

}  // namespace

RunOutcome RunBothTests(TestSettingsRecord settings, StopRequest& stop, const RunPlatform& platform,
                        RunDisplay& display) {
    stop.Clear();
    display.ClearResults();

    RunOutcome run;
    // A way out that cannot be taken is said before any test, not as each one's failure.
    const NetworkPath path = NetworkPathOf(settings);
    if (const std::optional<UserText> problem = platform.client.PathProblem(path)) {
        platform.notifier.ShowMessage(
            BoxKind::Plain, {QUINDLE_TEXT("The tests cannot take the chosen network path."), {}},
            *problem);
        run.settings = std::move(settings);
        run.settings.FTPPass.clear();
        return run;
    }
    platform.client.UsePath(path);
    // With Latency on, the first test to start measures the servers at rest first.
    bool atRestMeasured = !settings.Latency;
    const std::function<void()> beforeMeasure = [&] {
        if (!atRestMeasured) {
            atRestMeasured = true;
            MeasureAtRest(ProbeAddressesOf(settings, platform), stop, platform, display, run);
        }
    };
    if (!stop.Requested() && settings.DoDownloadTest) {
        TestDownstream(run.download, settings, stop, platform, display, beforeMeasure);
    }
    display.Pump();
    // The download's figures show even when it was not performed (0 Kbits/sec).
    ShowResults(platform, display, Direction::Download, run.download);
    if (!stop.Requested() && settings.DoUploadTest) {
        TestUpstream(run.upload, settings, stop, platform, display, beforeMeasure);
        display.Pump();
        ShowResults(platform, display, Direction::Upload, run.upload);
    }
    // A stopped run keeps "Test cancelled." and is not logged.
    if (!stop.Requested()) {
        display.ShowStatus(QUINDLE_TEXT("Testing Complete."));
    }
    display.ClearTimeLeft();
    run.settings = std::move(settings);
    run.settings.FTPPass.clear();
    run.cancelled = stop.Requested();
    if (run.settings.SaveResults && !run.cancelled) {
        SaveTestResults(platform, run);
    }
    return run;
}

}  // namespace quindle
