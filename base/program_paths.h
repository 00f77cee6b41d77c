// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace quindle {

// The full path of the running executable file.
std::string ProgramFile();

// The directory of a program file with its trailing '/', so that a file name is
// simply appended to it.
std::string ProgramDirectoryOf(const std::string& programFile);

// The settings file of a program file: its extension replaced by ".ini", or ".ini"
// appended when it has none ("quindle" uses "quindle.ini", "other.bin" "other.ini").
std::string SettingsPathOf(const std::string& programFile);

// A folder of the user's by the XDG rule: $<variable> when it holds an absolute path,
// else $HOME (or the user's home from the password database) + "/" + underHome.
// Empty when there is no home at all.
std::string UserFolder(const char* variable, const char* underHome);

// Creates each missing folder above file, private to the user (mode 0700); folders
// that exist are left as they are. False when the file's folder is still missing.
bool MakePrivateFoldersFor(const std::string& file);

// Where a copy of the program keeps the files it writes.
struct FilePlaces {
    std::string settingsFile;
    std::string logFile;
    // Every run's record, one JSON line each, beside the log.
    std::string historyFile;
    // False for an installed copy: the files live in the user's own folders, which are
    // made (private) on the first write.
    bool besideProgram = true;
};

// The places of a portable copy: the settings file and the log beside the program.
FilePlaces FilePlacesBeside(const std::string& programFile);

// Chosen once, at start. A portable copy (its folder writable by this user, or already
// holding its settings file) keeps the settings and the log beside the program; an
// installed one keeps $XDG_CONFIG_HOME/quindle/<program name>.ini and
// $XDG_STATE_HOME/quindle/quindle.log (~/.config and ~/.local/state by default), the
// history beside the log in each case.
FilePlaces ChooseFilePlaces(const std::string& programFile);

}  // namespace quindle
