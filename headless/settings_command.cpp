// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless/settings_command.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "adapters/qt_core/translated_text.h"
#include "base/program_paths.h"
#include "core/far_end_address.h"
#include "core/setting_keys.h"
#include "core/setting_text.h"
#include "core/settings_file.h"
#include "headless/headless_run.h"
#include "platform/content_length_lookup.h"

namespace quindle {
namespace {

// Said in the user's language.
void Say(const UserText& text) {
    std::fprintf(stderr, "quindle: %s\n", TranslatedUtf8(text).c_str());
}

int UsageError(const UserText& text) {
    PrintUsageError(TranslatedUtf8(text));
    return kUsageError;
}

// A setting the program does not know, with where to find those it does.
UserText UnknownSetting(const std::string& name) {
    return {QUINDLE_TEXT("unknown setting \"%1\" (see quindle.ini(5))"), {name}};
}

// The terminal's settings while echo is off, for a signal that ends the program then.
termios savedTerminal{};

// Ctrl+C (or a kill) at the prompt must not leave the terminal without echo.
void RestoreTerminalAndDie(int signal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Echo is off while a password is typed at a terminal, and on again afterwards.
class HiddenTyping {
  public:
    HiddenTyping() {
        if (::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
            return;
        }
        for (const int signal : kEndingSignals) {
            std::signal(signal, &RestoreTerminalAndDie);
        }
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        hidden_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        std::fputs(TranslatedUtf8({QUINDLE_TEXT("FTP password: "), {}}).c_str(), stderr);
    }
    ~HiddenTyping() {
        if (hidden_) {
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
            std::fputs("\n", stderr);
        }
    }
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

  private:
    static constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    bool hidden_ = false;
};

// One line of standard input without its line ending; nothing when it ends before
// any byte (no password was given at all).
std::optional<std::string> LineFromStandardInput() {
    HiddenTyping hidden;
    std::string line;
    char c = 0;
    bool any = false;
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, &c, 1);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0 || c == '\n') {
            any = any || count > 0;
            break;
        }
        any = true;
        line += c;
    }
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    return any ? std::optional<std::string>(line) : std::nullopt;
}

// The pairs as values for the file, or a usage error's text.
std::optional<UserText> ReadPairs(const std::vector<std::string>& pairs,
                                  std::vector<SettingValue>& values) {
    for (const std::string& pair : pairs) {
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            return UserText{QUINDLE_TEXT("--set needs KEY=VALUE, not \"%1\""), {pair}};
        }
        const std::string name = pair.substr(0, equals);
        const SettingKey* key = FindSettingKey(name);
        if (key == nullptr) {
            return UnknownSetting(name);
        }
        values.push_back({key, pair.substr(equals + 1)});
    }
    return std::nullopt;
}

// "-" as the password: the line of standard input, read only once all else is known
// to be right.
std::optional<UserText> JudgeValues(std::vector<SettingValue>& values) {
    for (SettingValue& change : values) {
        if (change.key->kind == SettingKind::Password && change.value == "-") {
            const auto typed = LineFromStandardInput();
            if (!typed) {
                return UserText{QUINDLE_TEXT("%1=- found no line on standard input"),
                                {SettingName(*change.key)}};
            }
            change.value = *typed;
        }
        if (const auto problem = SettingValueProblem(*change.key, change.value)) {
            return UserText{QUINDLE_TEXT("%1 %2 (see quindle.ini(5))"),
                            {SettingName(*change.key), TranslatedUtf8(*problem)}};
        }
    }
    return std::nullopt;
}

// Printed on standard output for scripts to read, so in the words of the manual page.
std::string PasswordState(const SettingsFile& file, const TestSettingsRecord& settings) {
    if (file.PasswordUnreadable()) {
        return "set, but it cannot be opened (its key file must be a private file of your own)";
    }
    if (settings.FTPPass.empty()) {
        return "not set";
    }
    return file.PasswordInClear() ? "set, in the clear (the next write protects it)"
                                  : "set (protected)";
}

// An address set while the download has no size (in the file, nor given with it) has
// the size the server gives added, as Configure fills it in; a server that gives none is
// said, since the runs will then read the file to its end.
void AddTheServersSize(SettingsFile& file, const ContentLengthLookup& downloadSize,
                       std::vector<SettingValue>& values) {
    const SettingKey* addressKey = FindSettingKey("Download.DownloadFileURL");
    const SettingKey* sizeKey = FindSettingKey("Download.DownloadFileSize");
    std::string address;
    for (const SettingValue& change : values) {
        if (change.key == sizeKey) {
            return;  // the user's own
        }
        if (change.key == addressKey) {
            address = change.value;
        }
    }
    if (address.empty()) {
        return;
    }
    TestSettingsRecord stored;
    file.ReadSettings(stored, {});
    if (stored.DownloadFileSize != 0) {
        return;
    }
    const std::optional<uint64_t> size = downloadSize(address, kContentLengthTimeout, {});
    if (size && *size > 0) {
        values.push_back({sizeKey, std::to_string(*size)});
    } else {
        Say({QUINDLE_TEXT("the server did not tell the size of %1; --run reads the file to its "
                          "end or the time limit (Download.DownloadFileSize sets the bytes to "
                          "read)"),
             {address}});
    }
}

bool Given(const std::vector<SettingValue>& values, const SettingKey& key) {
    return std::ranges::any_of(values,
                               [&](const SettingValue& change) { return change.key == &key; });
}

// A far end set stands for the addresses and switches it implies, as Configure fills
// them in; a value given with it is the user's own and stays. What it set is said, so
// that the admin knows which lines of the file changed.
void AddTheFarEndsSettings(SettingsFile& file, std::vector<SettingValue>& values) {
    const SettingKey& farEndKey = *FindSettingKey("Misc.FarEnd");
    const auto given = std::ranges::find(values, &farEndKey, &SettingValue::key);
    if (given == values.end() || given->value.empty()) {
        return;
    }
    const std::optional<FarEndAddresses> farEnd = FarEndAddressesOf(given->value);  // judged
    TestSettingsRecord stored;
    file.ReadSettings(stored, {});
    TestSettingsRecord applied = stored;
    ApplyFarEnd(*farEnd, applied);
    std::vector<SettingValue> implied;
    std::string said;
    for (const SettingKey& key : SettingKeys()) {
        std::string value = SettingText(key, applied, {});
        if (key.kind != SettingKind::Password && !Given(values, key) &&
            value != SettingText(key, stored, {})) {
            said += " " + SettingName(key) + "=" + value;
            implied.push_back({&key, std::move(value)});
        }
    }
    values.insert(values.end(), implied.begin(), implied.end());
    if (farEnd->kind == FarEndKind::kResponsivenessConfig) {
        Say({QUINDLE_TEXT("a responsiveness configuration lists its test addresses inside it: "
                          "set Download.DownloadFileURL and Upload.UploadURL to the ones it names "
                          "(Misc.Latency is on)"),
             {}});
    } else if (!said.empty()) {
        Say({QUINDLE_TEXT("Misc.FarEnd also set%1"), {said}});
    }
}

}  // namespace

int SetSettings(const CommandLine& line, SecretProtector& protector,
                const ContentLengthLookup& downloadSize) {
    std::vector<SettingValue> values;
    if (const auto problem = ReadPairs(line.settingsToSet, values)) {
        return UsageError(*problem);
    }
    if (const auto problem = JudgeValues(values)) {
        return UsageError(*problem);
    }
    const FilePlaces files = FilePlacesOf(line, ProgramFile());
    // A settings file that is there but not one (a FIFO, a folder) is the settings'
    // error, as for --get and --run; one that is not there yet is made.
    if (const auto problem = SettingsFileProblem(files.settingsFile, false)) {
        std::fprintf(stderr, "quindle: %s\n", problem->c_str());
        return kUsageError;
    }
    SettingsFile settingsFile(files.settingsFile, protector, !files.besideProgram);
    AddTheFarEndsSettings(settingsFile, values);
    AddTheServersSize(settingsFile, downloadSize, values);
    try {
        if (settingsFile.WriteValues(values) == PasswordWrite::LeftOut) {
            Say({QUINDLE_TEXT("the password cannot be protected (the key file %1 must be a private "
                              "file of your own); nothing was written"),
                 {protector.KeyPlace()}});
            return kRunFailed;
        }
    } catch (const SettingsWriteError& error) {
        Say({QUINDLE_TEXT("Unable to write to %1."), {error.Path()}});
        return kRunFailed;
    }
    return kRunComplete;
}

int GetSetting(const CommandLine& line, SecretProtector& protector) {
    const SettingKey* key = FindSettingKey(*line.settingToGet);
    if (key == nullptr) {
        return UsageError(UnknownSetting(*line.settingToGet));
    }
    const FilePlaces files = FilePlacesOf(line, ProgramFile());
    // A file that cannot be read would print the default as if it were the value.
    if (const auto problem =
            SettingsFileProblem(files.settingsFile, line.settingsFile.has_value())) {
        std::fprintf(stderr, "quindle: %s\n", problem->c_str());
        return kUsageError;
    }
    SettingsFile settingsFile(files.settingsFile, protector, !files.besideProgram);
    TestSettingsRecord settings;
    const WindowPosition position =
        settingsFile.ReadSettings(settings, {kUnsetPosition, kUnsetPosition});
    const std::string value = key->kind == SettingKind::Password
                                  ? PasswordState(settingsFile, settings)
                                  : SettingTextAsUtf8(SettingText(*key, settings, position));
    std::printf("%s\n", value.c_str());
    return kRunComplete;
}

}  // namespace quindle
