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

}  // namespace quindle
