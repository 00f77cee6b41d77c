// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless/command_line.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "adapters/qt_core/translated_text.h"
#include "core/setting_text.h"

namespace quindle {

namespace {

// "--name VALUE" or "--name=VALUE"; i moves past what was used. Nothing when the
// argument is another option.
std::optional<std::optional<std::string>> ValueOption(const std::vector<std::string>& arguments,
                                                      size_t& i, const std::string& name) {
    const std::string& argument = arguments[i];
    if (argument == name) {
        if (i + 1 >= arguments.size()) {
            return std::optional<std::string>();  // named, but its value is missing
        }
        return std::optional<std::string>(arguments[++i]);
    }
    if (argument.starts_with(name + "=")) {
        return std::optional<std::string>(argument.substr(name.size() + 1));
    }
    return std::nullopt;
}

// Qt's own options (QGuiApplication's and QApplication's), which the window's
// toolkit takes from the command line; Qt reads "--name" as "-name" too.
constexpr std::string_view kQtOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
constexpr std::string_view kQtOptionsWithEquals[] = {"style", "stylesheet", "qmljsdebugger",
                                                     "dialogs", "fontengine"};

// How many arguments from i on are one of Qt's options: 0 when it is none.
size_t QtOptionLength(const std::vector<std::string>& arguments, size_t i) {
    std::string_view name = arguments[i];
    if (!name.starts_with('-')) {
        return 0;
    }
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    const auto listed = [&name](const auto& list) {
        return std::find(std::begin(list), std::end(list), name) != std::end(list);
    };
    if (listed(kQtFlags)) {
        return 1;
    }
    if (listed(kQtOptionsWithValue)) {
        return i + 1 < arguments.size() ? 2 : 1;
    }
    const size_t equals = name.find('=');
    if (equals != std::string_view::npos) {
        name = name.substr(0, equals);
        return listed(kQtOptionsWithEquals) ? 1 : 0;
    }
    return 0;
}

// The KEY=VALUE arguments after --set: up to the next option.
void TakeSettingsToSet(const std::vector<std::string>& arguments, size_t& i, CommandLine& line) {
    line.set = true;
    while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
        line.settingsToSet.push_back(arguments[++i]);
    }
    if (line.settingsToSet.empty()) {
        line.error = TranslatedUtf8({QUINDLE_TEXT("--set needs KEY=VALUE"), {}});
    }
}

// The options that name a file or a value, each with its complaint when it has none.
struct ValueOptionFacts {
    const char* name;
    std::optional<std::string> CommandLine::*member;
    const char* missing;
};

constexpr ValueOptionFacts kValueOptions[] = {
    {"--settings", &CommandLine::settingsFile, QUINDLE_TEXT("--settings needs a file")},
    {"--prometheus", &CommandLine::prometheusFile, QUINDLE_TEXT("--prometheus needs a file")},
    {"--output", &CommandLine::outputFile, QUINDLE_TEXT("--output needs a file")},
    {"--push", &CommandLine::pushUrl, QUINDLE_TEXT("--push needs the Pushgateway's address")},
    {"--push-user", &CommandLine::pushUser, QUINDLE_TEXT("--push-user needs a user name")},
    {"--push-password-file", &CommandLine::pushPasswordFile,
     QUINDLE_TEXT("--push-password-file needs a file")},
    {"--probe-name", &CommandLine::probeName, QUINDLE_TEXT("--probe-name needs a name")},
    {"--interface", &CommandLine::interfaceOrAddress,
     QUINDLE_TEXT("--interface needs an interface or a local address")},
    {"--address-family", &CommandLine::addressFamily,
     QUINDLE_TEXT("--address-family needs any, 4 or 6")},
    {"--get", &CommandLine::settingToGet, QUINDLE_TEXT("--get needs a key")},
};

// One of kValueOptions; false when the argument is none of them.
bool TakeValueOption(const std::vector<std::string>& arguments, size_t& i, CommandLine& line) {
    for (const ValueOptionFacts& option : kValueOptions) {
        if (auto value = ValueOption(arguments, i, option.name)) {
            line.*option.member = *value;
            if (!*value || value->value().empty()) {
                line.error = TranslatedUtf8({option.missing, {}});
            }
            return true;
        }
    }
    return false;
}

// Why the push options do not fit together, or nothing. A login goes only over HTTPS
// and never in the address, which ps and the messages would show.
std::optional<std::string> PushProblem(const CommandLine& line) {
    if (!line.pushUrl) {
        if (line.pushUser || line.pushPasswordFile) {
            return QUINDLE_TEXT("--push-user and --push-password-file go with --push");
        }
        return std::nullopt;
    }
    const std::string& url = *line.pushUrl;
    const bool https = url.starts_with("https://");
    if (!https && !url.starts_with("http://")) {
        return QUINDLE_TEXT("--push needs an http:// or https:// address");
    }
    const size_t authority = url.find("://") + 3;
    if (url.substr(authority, url.find('/', authority) - authority).find('@') !=
        std::string::npos) {
        return QUINDLE_TEXT(
            "--push takes no login in its address: give --push-user and "
            "--push-password-file");
    }
    if (line.pushUser.has_value() != line.pushPasswordFile.has_value()) {
        return QUINDLE_TEXT("--push-user and --push-password-file go together");
    }
    if (line.pushUser && !https) {
        return QUINDLE_TEXT("a login goes to the Pushgateway only over https://");
    }
    return std::nullopt;
}

}  // namespace

namespace {

// Why the options given do not go together, in the user's language, or nothing.
std::string CombinationProblem(const CommandLine& line) {
    const bool runOptions = line.json || line.csv || line.prometheusFile || line.outputFile ||
                            line.pushUrl || line.pushUser || line.pushPasswordFile ||
                            line.probeName || line.interfaceOrAddress || line.addressFamily;
    if (line.set || line.settingToGet) {
        if (line.run || runOptions) {
            return TranslatedUtf8(
                {QUINDLE_TEXT("--set and --get go without --run and its options"), {}});
        }
        if (line.set && line.settingToGet) {
            return TranslatedUtf8({QUINDLE_TEXT("--set and --get cannot be used together"), {}});
        }
        return {};
    }
    if (!line.run && line.csvHeader && !line.json && !line.prometheusFile) {
        return {};  // the header alone, as the first line of a file that runs append to
    }
    if (!line.run && runOptions) {
        return TranslatedUtf8(
            {QUINDLE_TEXT("--json, --csv, --prometheus, --output, --push, --probe-name, "
                          "--interface and --address-family go with --run"),
             {}});
    }
    if (line.addressFamily && !IpFamilyOf(*line.addressFamily)) {
        return TranslatedUtf8({QUINDLE_TEXT("--address-family needs any, 4 or 6"), {}});
    }
    if (line.json && line.csv) {
        return TranslatedUtf8({QUINDLE_TEXT("--json and --csv cannot be used together"), {}});
    }
    const auto problem = PushProblem(line);
    return problem ? TranslatedUtf8({*problem, {}}) : std::string();
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    line.run = std::find(arguments.begin(), arguments.end(), "--run") != arguments.end();
    for (size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--run") {
            continue;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--json") {
            line.json = true;
        } else if (argument == "--csv") {
            line.csv = true;
        } else if (argument == "--csv-header") {
            line.csv = true;
            line.csvHeader = true;
        } else if (TakeValueOption(arguments, i, line)) {
            continue;
        } else if (argument == "--set") {
            TakeSettingsToSet(arguments, i, line);
        } else if (const size_t qtLength = line.run ? 0 : QtOptionLength(arguments, i)) {
            i += qtLength - 1;  // the toolkit's, for the window
        } else if (line.run || argument.starts_with("-")) {
            line.error = TranslatedUtf8({QUINDLE_TEXT("unknown option \"%1\""), {argument}});
        }
    }
    if (line.error.empty() && !line.help && !line.version) {
        line.error = CombinationProblem(line);
    }
    return line;
}

std::string UsageText() {
    return TranslatedUtf8(
        {QUINDLE_TEXT(
             "Usage: quindle [--settings FILE]\n"
             "       quindle --run [--settings FILE] [--json | --csv | --csv-header]\n"
             "                     [--output FILE] [--prometheus FILE] [--probe-name NAME]\n"
             "                     [--push URL [--push-user USER --push-password-file FILE]]\n"
             "                     [--interface NAME|ADDRESS] [--address-family any|4|6]\n"
             "       quindle --csv-header\n"
             "       quindle --set KEY=VALUE [KEY=VALUE ...] [--settings FILE]\n"
             "       quindle --get KEY [--settings FILE]\n"
             "       quindle --serve [--listen ADDRESS:PORT] [--tls-cert FILE --tls-key FILE]\n"
             "                       [--max-bytes N] [--max-connections N] [--timeout SECONDS]\n"
             "                       [--max-seconds SECONDS] [--metrics]\n"
             "\n"
             "Without --run, opens the window. With --run, performs the configured tests\n"
             "without a window and prints the results. With --serve, answers other copies'\n"
             "tests over HTTP as their far end, without a window ('quindle --serve --help').\n"
             "\n"
             "  --run              perform the configured tests without a window\n"
             "  --settings FILE    use this settings file instead of the usual one\n"
             "  --json             print the results as one JSON object on one line\n"
             "  --csv              print the results as one CSV line (RFC 4180)\n"
             "  --csv-header       the same, after a line with the field names; without\n"
             "                     --run, only that line\n"
             "  --output FILE      append the results to FILE instead of printing them,\n"
             "                     each run's whole or not at all\n"
             "  --prometheus FILE  also write the figures for node_exporter's textfile\n"
             "                     collector to FILE (a regular file, replaced in one step)\n"
             "  --push URL         also send the figures to the Prometheus Pushgateway at\n"
             "                     URL, replacing those of job \"quindle\" and this probe\n"
             "  --push-user USER   log in to the Pushgateway (https:// only) as USER, with\n"
             "  --push-password-file FILE  the password on the first line of FILE\n"
             "  --probe-name NAME  the probe's label in the figures and its instance on\n"
             "                     the Pushgateway (default: the host's name)\n"
             "  --interface NAME   every connection of the run leaves by this network\n"
             "                     interface or local address (Misc.Interface)\n"
             "  --address-family any|4|6  IPv4 addresses only, IPv6 only, or either\n"
             "                     (Misc.AddressFamily)\n"
             "  --set KEY=VALUE    change settings without a window: KEY is Section.Key as\n"
             "                     in the settings file (Misc.MaxTestTime=20); all are\n"
             "                     checked before any is written. Upload.FTPPass=- reads\n"
             "                     the password from standard input\n"
             "  --get KEY          print the value a setting has (the password: only\n"
             "                     whether one is set)\n"
             "  --help             print this help\n"
             "  --version          print the version\n"
             "\n"
             "Exit status of --run: 0 every configured test ran complete, 1 a test failed or\n"
             "was incomplete, or the figures could not be written or pushed, 2 a usage or\n"
             "settings error (nothing configured included), 130 stopped by SIGINT, 143 by\n"
             "SIGTERM, 129 by SIGHUP.\n"
             "\n"
             "The settings file, its keys and their values: quindle.ini(5).\n"),
         {}});
}

void PrintUsageError(const std::string& message) {
    const std::string hint = TranslatedUtf8({QUINDLE_TEXT("Try 'quindle --help'."), {}});
    std::fprintf(stderr, "quindle: %s\n%s\n", message.c_str(), hint.c_str());
}

FilePlaces FilePlacesOf(const CommandLine& line, const std::string& programFile) {
    FilePlaces files = ChooseFilePlaces(programFile);
    if (line.settingsFile) {
        files.settingsFile = *line.settingsFile;
    }
    return files;
}

}  // namespace quindle
