// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/program_paths.h"

namespace quindle {

// What the program was asked to do.
struct CommandLine {
    bool run = false;  // the tests without a window
    bool help = false;
    bool version = false;
    bool json = false;
    bool csv = false;
    bool csvHeader = false;  // without run: print only the header
    std::optional<std::string> settingsFile;
    std::optional<std::string> prometheusFile;
    std::optional<std::string> outputFile;  // the record appended here, whole or not at all
    // The run's figures replace this probe's group on a Pushgateway, as the gateway's
    // user with the password of the file's first line where both are given.
    std::optional<std::string> pushUrl;
    std::optional<std::string> pushUser;
    std::optional<std::string> pushPasswordFile;
    std::optional<std::string> probeName;  // the host's name when not given
    // The way out for this run, over Misc.Interface and Misc.AddressFamily.
    std::optional<std::string> interfaceOrAddress;
    std::optional<std::string> addressFamily;
    // --set: its KEY=VALUE arguments in their order; --get: its key.
    bool set = false;
    std::vector<std::string> settingsToSet;
    std::optional<std::string> settingToGet;
    // A usage error, shown as "quindle: <error>" and answered with status 2.
    std::string error;
};

// The program's own options. For the window, the toolkit's own (-platform, -style,
// -display ...) are left to it; any other option is a usage error.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
std::string UsageText();

// "quindle: <message>" and the pointer to --help, on standard error.
void PrintUsageError(const std::string& message);

// The files the window would use, with the settings file that --settings names.
FilePlaces FilePlacesOf(const CommandLine& line, const std::string& programFile);

}  // namespace quindle
