// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless/command_line.h"

#include <algorithm>

#include "adapters/qt_core/translated_text.h"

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

// The --help text, in the user's language where it is shown.
constexpr const char* kUsageText = QUINDLE_TEXT(
    "Usage: quindle [--settings FILE]\n"
    "       quindle --run [--settings FILE] [--json | --csv | --csv-header]\n"
    "                     [--output FILE] [--prometheus FILE]\n"
    "       quindle --csv-header\n"
    "       quindle --serve [--listen ADDRESS:PORT] [--tls-cert FILE --tls-key FILE]\n"
    "                       [--max-bytes N] [--max-connections N] [--timeout SECONDS]\n"
    "                       [--max-seconds SECONDS]\n"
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
    "  --help             print this help\n"
    "  --version          print the version\n"
    "\n"
    "Exit status of --run: 0 every configured test ran complete, 1 a test failed or\n"
    "was incomplete, 2 a usage or settings error (nothing configured included),\n"
    "130 stopped by SIGINT, 143 by SIGTERM, 129 by SIGHUP.\n");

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
        } else if (auto settings = ValueOption(arguments, i, "--settings")) {
            line.settingsFile = *settings;
            if (!*settings || settings->value().empty()) {
                line.error = TranslatedUtf8({QUINDLE_TEXT("--settings needs a file"), {}});
            }
        } else if (auto prometheus = ValueOption(arguments, i, "--prometheus")) {
            line.prometheusFile = *prometheus;
            if (!*prometheus || prometheus->value().empty()) {
                line.error = TranslatedUtf8({QUINDLE_TEXT("--prometheus needs a file"), {}});
            }
        } else if (auto output = ValueOption(arguments, i, "--output")) {
            line.outputFile = *output;
            if (!*output || output->value().empty()) {
                line.error = TranslatedUtf8({QUINDLE_TEXT("--output needs a file"), {}});
            }
        } else if (line.run) {
            line.error = TranslatedUtf8({QUINDLE_TEXT("unknown option \"%1\""), {argument}});
        }
    }
    if (!line.error.empty() || line.help || line.version) {
        return line;
    }
    if (!line.run && line.csvHeader && !line.json && !line.prometheusFile) {
        return line;  // the header alone, as the first line of a file that runs append to
    }
    if (!line.run && (line.json || line.csv || line.prometheusFile || line.outputFile)) {
        line.error = TranslatedUtf8(
            {QUINDLE_TEXT("--json, --csv, --prometheus and --output go with --run"), {}});
    } else if (line.json && line.csv) {
        line.error = TranslatedUtf8({QUINDLE_TEXT("--json and --csv cannot be used together"), {}});
    }
    return line;
}

std::string UsageText() {
    return TranslatedUtf8({kUsageText, {}});
}

}  // namespace quindle
