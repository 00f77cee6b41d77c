// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless/headless_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

#include "adapters/posix/stop_signals.h"
#include "adapters/qt_core/translated_text.h"
#include "base/file_io.h"
#include "base/program_paths.h"
#include "core/append_file.h"
#include "core/replace_file.h"
#include "core/run_controller.h"
#include "core/settings_file.h"
#include "headless/console_display.h"
#include "headless/console_terminal.h"
#include "headless/prometheus_text.h"
#include "headless/result_formats.h"

namespace quindle {

namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

bool SameFile(const struct stat& a, const std::string& path) {
    struct stat b {};
    return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The Prometheus file replaces only a regular file of its own, or nothing: never a
// device, a folder, or a file of the program's that it would destroy.
std::optional<std::string> PrometheusFileProblem(const std::string& path, const FilePlaces& files) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;  // nothing there yet
    }
    const std::vector<std::string> named = {Quoted(path)};
    if (!S_ISREG(info.st_mode)) {
        return TranslatedUtf8({QUINDLE_TEXT("--prometheus %1 is not a regular file"), named});
    }
    if (SameFile(info, files.settingsFile)) {
        return TranslatedUtf8({QUINDLE_TEXT("--prometheus %1 is the settings file"), named});
    }
    if (SameFile(info, files.logFile)) {
        return TranslatedUtf8({QUINDLE_TEXT("--prometheus %1 is the results log"), named});
    }
    return std::nullopt;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why the run could not write the file an option names, found before any test runs
// by looking only: nothing is created or truncated. An appended file must take writes
// where it exists; a replaced one, and one still to be made, needs a folder that takes
// new files.
std::optional<std::string> UnwritableFileProblem(const std::string& option, const std::string& path,
                                                 bool replaced) {
    // "--output "/x/y" cannot be written (Permission denied)", in the user's language.
    const auto named = [&option, &path](int error) {
        return TranslatedUtf8({QUINDLE_TEXT("%1 %2 cannot be written (%3)"),
                               {option, Quoted(path), std::strerror(error)}});
    };
    const auto namedFolder = [&option, &path](int error) {
        return TranslatedUtf8({QUINDLE_TEXT("%1 %2 cannot be written (its folder: %3)"),
                               {option, Quoted(path), std::strerror(error)}});
    };
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        return named(errno);
    }
    if (exists && S_ISDIR(info.st_mode)) {
        return named(EISDIR);
    }
    if (exists && !replaced) {
        // Opened to append, never to create or truncate; a FIFO is only asked, so
        // that opening it does not wait for a reader.
        if (!S_ISREG(info.st_mode)) {
            return ::access(path.c_str(), W_OK) == 0 ? std::nullopt : std::optional(named(errno));
        }
        FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC));
        return file.Get() >= 0 ? std::nullopt : std::optional(named(errno));
    }
    const std::string folder = FolderOf(path);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) {
        return namedFolder(errno);
    }
    if (!S_ISDIR(folderInfo.st_mode)) {
        return namedFolder(ENOTDIR);
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return namedFolder(errno);
    }
    return std::nullopt;
}

// The files the run writes on request, each checked before the tests start.
std::optional<std::string> OutputFilesProblem(const CommandLine& line, const FilePlaces& files) {
    if (line.prometheusFile) {
        if (auto problem = PrometheusFileProblem(*line.prometheusFile, files)) {
            return problem;
        }
        if (auto problem = UnwritableFileProblem("--prometheus", *line.prometheusFile, true)) {
            return problem;
        }
    }
    if (line.outputFile) {
        return UnwritableFileProblem("--output", *line.outputFile, false);
    }
    return std::nullopt;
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

// The results where they were asked for: appended whole to --output, or on stdout.
bool WriteResults(const CommandLine& line, const std::string& results, bool stdoutClosed,
                  ConsoleTerminal& terminal) {
    if (line.outputFile) {
        if (AppendWhole(*line.outputFile, results)) {
            return true;
        }
        terminal.Message(TranslatedUtf8(
            {QUINDLE_TEXT("the results could not be written to %1 (%2); nothing of them was left "
                          "there"),
             {Quoted(*line.outputFile), std::strerror(errno)}}));
        return false;
    }
    if (stdoutClosed) {
        terminal.Message(TranslatedUtf8(
            {QUINDLE_TEXT("the results could not be written: standard output is closed"), {}}));
        return false;
    }
    if (WriteAll(STDOUT_FILENO, results) != results.size()) {
        terminal.Message(TranslatedUtf8(
            {QUINDLE_TEXT("the results could not be written to standard output (%1)"),
             {std::strerror(errno)}}));
        return false;
    }
    return true;
}

// In one step, so the collector never reads half a file; readable by the collector's
// own user whatever the umask.
bool WritePrometheusFile(const std::string& path, const std::string& figures,
                         ConsoleTerminal& terminal) {
    if (ReplaceFileWhole(path, figures, 0644, [](int fd) { return ::fchmod(fd, 0644) == 0; })) {
        return true;
    }
    terminal.Message(TranslatedUtf8({QUINDLE_TEXT("the figures could not be written to %1 (%2)"),
                                     {Quoted(path), std::strerror(errno)}}));
    return false;
}

std::string HostName() {
    char name[256] = "";
    return ::gethostname(name, sizeof name - 1) == 0 && name[0] != '\0' ? name : "localhost";
}

// The password for the Pushgateway: the first line of a regular file, read before the
// tests so that a file that cannot be read costs no run.
std::optional<std::string> ReadPushPassword(const std::string& path, std::string& password) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) {
        return TranslatedUtf8({QUINDLE_TEXT("--push-password-file %1 cannot be read (%2)"),
                               {Quoted(path), std::strerror(errno)}});
    }
    char text[4096];
    const ssize_t count = S_ISREG(info.st_mode) ? ::read(file.Get(), text, sizeof text) : -1;
    if (count < 0) {
        return TranslatedUtf8(
            {QUINDLE_TEXT("--push-password-file %1 is not a readable regular file"),
             {Quoted(path)}});
    }
    const std::string_view read(text, static_cast<size_t>(count));
    password = std::string(read.substr(0, read.find_first_of("\r\n")));
    return std::nullopt;
}

bool PushFigures(const CommandLine& line, const std::string& password, const std::string& probe,
                 const std::string& figures, const MetricsPusher& push, ConsoleTerminal& terminal) {
    const auto failure =
        push({*line.pushUrl, "quindle", probe, figures, line.pushUser.value_or(""), password});
    if (!failure) {
        return true;
    }
    // The address as it was given, which holds no login (the options refuse one).
    terminal.Message(TranslatedUtf8({QUINDLE_TEXT("the figures could not be pushed to %1 (%2)"),
                                     {Quoted(*line.pushUrl), TranslatedUtf8(*failure)}}));
    return false;
}

// The figures where they were asked for: the file for the textfile collector, the
// Pushgateway. False when either could not take them.
bool WriteFigures(const CommandLine& line, const std::string& password, const RunRecord& record,
                  const MetricsPusher& push, ConsoleTerminal& terminal) {
    const std::string probe = line.probeName.value_or(HostName());
    const std::string figures = PrometheusText(record, probe);
    bool written = true;
    if (line.prometheusFile) {
        written = WritePrometheusFile(*line.prometheusFile, figures, terminal);
    }
    if (line.pushUrl) {
        written = PushFigures(line, password, probe, figures, push, terminal) && written;
    }
    return written;
}

// The settings the run reads. passwordLost: an upload switched on whose password
// cannot be opened, a failure of the run rather than a file with nothing in it.
TestSettingsRecord ReadRunSettings(const FilePlaces& files, SecretProtector& protector,
                                   bool& passwordLost) {
    SettingsFile settingsFile(files.settingsFile, protector, !files.besideProgram);
    TestSettingsRecord settings;
    settingsFile.ReadSettings(settings, {0, 0});
    passwordLost = settings.DoUploadTest && settingsFile.PasswordUnreadable();
    // A password typed in by hand is protected, as the window's next write would, also
    // when nothing is switched on yet (the tests may be switched on later).
    try {
        settingsFile.ProtectClearPassword();
    } catch (const SettingsWriteError&) {
        // Not ours to write (another user's file, a folder we may not change): it stays.
    }
    return settings;
}

// Where a run's record goes besides the history, and what it needs for that.
struct RecordPlaces {
    const FilePlaces& files;
    const std::string& pushPassword;
    const MetricsPusher& push;
    bool stdoutClosed;
};

// The record where it was asked for, in the history, and its figures (not for a run
// that was stopped). False when any of them could not be written.
bool StoreRecord(const CommandLine& line, const RecordPlaces& places, const RunRecord& record,
                 ConsoleTerminal& terminal) {
    bool stored = WriteResults(line, ResultsText(line, record), places.stdoutClosed, terminal);
    // A record lost fails the run, as a log entry lost does: a timer's runs would
    // otherwise leave gaps in the history that nobody hears of.
    if (!AppendToHistory(places.files, record)) {
        terminal.Message(
            TranslatedUtf8({QUINDLE_TEXT("the run could not be added to the history file %1"),
                            {Quoted(places.files.historyFile)}}));
        stored = false;
    }
    if (!record.outcome.cancelled) {
        stored = WriteFigures(line, places.pushPassword, record, places.push, terminal) && stored;
    }
    return stored;
}

// What keeps the run from starting before its settings are read: the settings file,
// the files it writes, the Pushgateway's password file (read into pushPassword).
std::optional<std::string> RequestProblem(const CommandLine& line, const FilePlaces& files,
                                          std::string& pushPassword) {
    if (auto problem = SettingsFileProblem(files.settingsFile, line.settingsFile.has_value())) {
        return problem;
    }
    if (auto problem = OutputFilesProblem(line, files)) {
        return problem;
    }
    return line.pushPasswordFile ? ReadPushPassword(*line.pushPasswordFile, pushPassword)
                                 : std::nullopt;
}

}  // namespace

// Opened without blocking, so that a FIFO in its place cannot hold the program before a
// signal could end it.
std::optional<std::string> SettingsFileProblem(const std::string& path, bool named) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 && errno == ENOENT && !named) {
        return std::nullopt;
    }
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) {
        return TranslatedUtf8({QUINDLE_TEXT("the settings file %1 could not be read (%2)"),
                               {Quoted(path), std::strerror(errno)}});
    }
    if (!S_ISREG(info.st_mode)) {
        return TranslatedUtf8(
            {QUINDLE_TEXT("the settings file %1 is not a regular file"), {Quoted(path)}});
    }
    return std::nullopt;
}

namespace {

// The way out the command line chooses for this run, over the settings file's.
void ApplyPathOptions(const CommandLine& line, TestSettingsRecord& settings) {
    if (line.interfaceOrAddress) {
        settings.Interface = *line.interfaceOrAddress;
    }
    if (line.addressFamily) {
        settings.AddressFamily = *line.addressFamily;
    }
}

// What keeps the settings from any test, as a settings error: nothing configured (a
// lost password aside, which is the run's failure), or a way out that cannot be taken.
std::optional<std::string> SettingsProblem(const TestSettingsRecord& settings, bool passwordLost,
                                           const FilePlaces& files, InternetClient& client) {
    if (!SomeTestCanRun(settings, true) && !passwordLost) {
        return TranslatedUtf8(
            {QUINDLE_TEXT("nothing is configured to test in %1"), {Quoted(files.settingsFile)}});
    }
    if (const auto problem = client.PathProblem(NetworkPathOf(settings))) {
        return TranslatedUtf8({QUINDLE_TEXT("the tests cannot take the network path of %1: %2"),
                               {Quoted(files.settingsFile), TranslatedUtf8(*problem)}});
    }
    return std::nullopt;
}

}  // namespace

int RunHeadless(const CommandLine& line, const std::string& version, bool stdoutClosed,
                const HeadlessAdapters& adapters) {
    ConsoleTerminal terminal(::isatty(STDERR_FILENO) == 1);
    ConsoleNotifier notifier(terminal);
    const std::string programFile = ProgramFile();
    const FilePlaces files = FilePlacesOf(line, programFile);
    std::string pushPassword;
    bool passwordLost = false;
    std::optional<TestSettingsRecord> read;
    std::optional<std::string> problem = RequestProblem(line, files, pushPassword);
    if (!problem) {
        read = ReadRunSettings(files, adapters.protector, passwordLost);
        ApplyPathOptions(line, *read);
        problem = SettingsProblem(*read, passwordLost, files, adapters.client);
    }
    if (problem) {
        terminal.Message(*problem);
        return kUsageError;
    }
    if (passwordLost) {
        terminal.Message(TranslatedUtf8(
            {QUINDLE_TEXT("the upload test cannot run: the FTP password in %1 cannot be opened "
                          "(its key file must be a private file of your own)"),
             {Quoted(files.settingsFile)}}));
    }
    StopRequest stop;
    StopSignalPump pump(adapters.stopSignals, stop);
    ConsoleDisplay display(terminal, pump, adapters.clock);
    const int64_t startedAt = std::time(nullptr);
    const RunOutcome outcome =
        RunBothTests(*read, stop,
                     {adapters.client, adapters.clock, notifier, adapters.locale, programFile,
                      files, adapters.downloadSize},
                     display);
    terminal.ClearProgress();
    // A signal that came after the last pump still ends the program as stopped.
    StopSignals& received = adapters.stopSignals;
    const int stopSignal = received.Received() != 0 ? received.Received() : received.Take();
    const RunRecord record = RecordOf(outcome, startedAt, version);
    bool failed =
        !StoreRecord(line, {files, pushPassword, adapters.push, stdoutClosed}, record, terminal);
    if (stopSignal != 0) {
        return kStoppedBase + stopSignal;
    }
    failed = failed || passwordLost || outcome.logFailed || Failed(outcome.download) ||
             Failed(outcome.upload);
    return failed ? kRunFailed : kRunComplete;
}

}  // namespace quindle
