#include "core/run_controller.h"

#include "core/globals.h"
#include "core/measure.h"
#include "core/rate_text.h"
#include "core/results_log.h"

namespace quindle {

namespace {

// Passes boxes and beeps on and keeps the text of the last box, for the results.
class MessageKeeper final : public Notifier {
  public:
    explicit MessageKeeper(Notifier& notifier) : notifier_(notifier) {}
    void Beep(BeepKind kind) override { notifier_.Beep(kind); }
    void ShowMessage(BoxKind kind, const std::string& text) override {
        last = text;
        notifier_.ShowMessage(kind, text);
    }
    std::string last;

  private:
    Notifier& notifier_;
};

}  // namespace

bool DownloadConfigured() {
    return !TestSettings.DownloadFileURL.empty() && TestSettings.DownloadFileSize != 0;
}

bool UploadConfigured() {
    return !TestSettings.FTPHost.empty() && TestSettings.FTPPort != 0 &&
           !TestSettings.FTPUser.empty() && !TestSettings.FTPPass.empty();
}

namespace {

// One test, when it has what it needs: its status line, then the measurement on the
// view of its direction, with the last box it showed kept.
template <typename Measure>
DirectionOutcome RunOneTest(bool configured, const std::string& status, const RunPlatform& platform,
                            RunDisplay& display, Direction direction, Measure measure) {
    DirectionOutcome outcome;
    if (!configured) {
        return outcome;
    }
    display.ShowStatus(status);
    MessageKeeper keeper(platform.notifier);
    outcome.performed = true;
    outcome.rates = measure(MeasurementPlatform{platform.client, platform.clock, keeper},
                            display.ProgressOf(direction), outcome.report);
    outcome.message = keeper.last;
    return outcome;
}

DirectionOutcome TestDownstream(const RunPlatform& platform, RunDisplay& display) {
    return RunOneTest(
        DownloadConfigured(), "Testing downstream speed...", platform, display, Direction::Download,
        [](const MeasurementPlatform& measurement, ProgressView& view, TransferReport& report) {
            return MeasureDownload(measurement, view, TestSettings.DownloadFileURL,
                                   static_cast<uint64_t>(TestSettings.DownloadFileSize), &report);
        });
}

DirectionOutcome TestUpstream(const RunPlatform& platform, RunDisplay& display) {
    return RunOneTest(
        UploadConfigured(), "Testing upstream speed...", platform, display, Direction::Upload,
        [&](const MeasurementPlatform& measurement, ProgressView& view, TransferReport& report) {
            return MeasureUpload(measurement, view, platform.programFile, &report);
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
    texts.downloadTested = TestSettings.DoDownloadTest;
    texts.kbpsDown = run.download.bitRateText;
    texts.KBsDown = run.download.byteRateText;
    texts.uploadTested = TestSettings.DoUploadTest;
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
            BoxKind::Warning, "The results could not be written to the log file \"" + path + "\".");
    }
}

}  // namespace

RunOutcome RunBothTests(const RunPlatform& platform, RunDisplay& display) {
    CancelTest = false;
    display.ClearResults();

    RunOutcome run;
    if (!CancelTest && TestSettings.DoDownloadTest) {
        run.download = TestDownstream(platform, display);
    }
    display.Pump();
    // The download's figures show even when it was not performed (0 Kbits/sec).
    ShowResults(platform, display, Direction::Download, run.download);
    if (!CancelTest && TestSettings.DoUploadTest) {
        run.upload = TestUpstream(platform, display);
        display.Pump();
        ShowResults(platform, display, Direction::Upload, run.upload);
    }
    // A stopped run keeps "Test cancelled." and is not logged.
    if (!CancelTest) {
        display.ShowStatus("Testing Complete.");
    }
    display.ClearTimeLeft();
    run.cancelled = CancelTest;
    if (TestSettings.SaveResults && !CancelTest) {
        SaveTestResults(platform, run);
    }
    return run;
}

}  // namespace quindle
