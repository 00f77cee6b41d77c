#include "headless/headless_run.h"

#include <unistd.h>

#include <ctime>
#include <fstream>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/sodium/sodium_secret_protector.h"
#include "adapters/steady_tick_counter.h"
#include "adapters/stop_signals.h"
#include "core/file_io.h"
#include "core/globals.h"
#include "core/program_paths.h"
#include "core/replace_file.h"
#include "core/run_controller.h"
#include "core/settings_file.h"
#include "headless/console_display.h"
#include "headless/console_terminal.h"
#include "headless/result_formats.h"
#include "ui/qt_user_locale.h"

namespace quindle {

namespace {

bool Readable(const std::string& path) {
    return std::ifstream(path).good();
}

bool SomethingToTest() {
    return (TestSettings.DoDownloadTest && DownloadConfigured()) ||
           (TestSettings.DoUploadTest && UploadConfigured());
}

bool Failed(const DirectionOutcome& outcome) {
    return outcome.performed && !outcome.message.empty();
}

std::string ResultsText(const CommandLine& line, const RunRecord& record) {
    if (line.json) {
        return JsonLine(record);
    }
    if (line.csv) {
        return (line.csvHeader ? CsvHeader() : "") + CsvLine(record);
    }
    return ResultLines(record);
}

}  // namespace

int RunHeadless(const CommandLine& line, const std::string& version) {
    // First, so that a signal from here on waits for the run to stop cleanly.
    StopSignals stopSignals;
    ConsoleTerminal terminal(::isatty(STDERR_FILENO) == 1);
    ConsoleNotifier notifier(terminal);

    const std::string programFile = ProgramFile();
    FilePlaces files = ChooseFilePlaces(programFile);
    if (line.settingsFile) {
        if (!Readable(*line.settingsFile)) {
            terminal.Message("the settings file \"" + *line.settingsFile + "\" could not be read");
            return kUsageError;
        }
        files.settingsFile = *line.settingsFile;
    }
    SodiumSecretProtector protector(DefaultSecretKeyPath());
    SettingsFile settings(files.settingsFile, protector, !files.besideProgram);
    settings.ReadSettings({0, 0});
    if (!SomethingToTest()) {
        terminal.Message("nothing is configured to test in \"" + files.settingsFile + "\"");
        return kUsageError;
    }

    CurlInternetClient client;
    SteadyTickCounter clock;
    QtUserLocale locale;
    StopSignalPump pump(stopSignals);
    ConsoleDisplay display(terminal, pump, clock);
    const int64_t startedAt = std::time(nullptr);
    const RunOutcome outcome =
        RunBothTests({client, clock, notifier, locale, programFile, files}, display);
    terminal.ClearProgress();
    // A signal that came after the last pump still ends the program as stopped.
    const int stopSignal =
        stopSignals.Received() != 0 ? stopSignals.Received() : stopSignals.Take();

    const RunRecord record = RecordOf(outcome, startedAt, version);
    const std::string results = ResultsText(line, record);
    bool failed = WriteAll(STDOUT_FILENO, results) != results.size();
    if (line.prometheusFile && !outcome.cancelled &&
        // In one step, so the collector never reads half a file; readable by the
        // collector's own user.
        !ReplaceFileWhole(*line.prometheusFile, PrometheusText(record), 0644)) {
        terminal.Message("the figures could not be written to \"" + *line.prometheusFile + "\"");
        failed = true;
    }
    if (stopSignal != 0) {
        return kStoppedBase + stopSignal;
    }
    failed = failed || outcome.logFailed || Failed(outcome.download) || Failed(outcome.upload);
    return failed ? kRunFailed : kRunComplete;
}

}  // namespace quindle
