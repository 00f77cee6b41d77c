// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/program_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace quindle {
namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string ProgramFile() {
    // The link's length is not known in advance; grow until the target fits.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDirectoryOf(const std::string& programFile) {
    const size_t slash = programFile.rfind('/');
    if (slash == std::string::npos) {
        return "./";
    }
    return programFile.substr(0, slash + 1);
}

std::string SettingsPathOf(const std::string& programFile) {
    const size_t slash = programFile.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = programFile.rfind('.');
    // A dot in a folder name or at the start of the name (a hidden file) is no extension.
    if (dot == std::string::npos || dot <= nameStart) {
        return programFile + ".ini";
    }
    return programFile.substr(0, dot) + ".ini";
}

// A relative value is invalid by the XDG rule and ignored.
std::string UserFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/" + underHome;
}

bool MakePrivateFoldersFor(const std::string& file) {
    const std::string folder = ProgramDirectoryOf(file);
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        mkdir(folder.substr(0, slash).c_str(), 0700);  // EEXIST for the ones already there
    }
    return IsFolder(folder);
}

FilePlaces FilePlacesBeside(const std::string& programFile) {
    const std::string folder = ProgramDirectoryOf(programFile);
    return {SettingsPathOf(programFile), folder + "quindle.log", folder + "history.jsonl", true};
}

FilePlaces ChooseFilePlaces(const std::string& programFile) {
    const std::string folder = ProgramDirectoryOf(programFile);
    const std::string settingsBeside = SettingsPathOf(programFile);
    struct stat info {};
    const bool portable =
        access(folder.c_str(), W_OK) == 0 || lstat(settingsBeside.c_str(), &info) == 0;
    const std::string config = UserFolder("XDG_CONFIG_HOME", ".config");
    const std::string state = UserFolder("XDG_STATE_HOME", ".local/state");
    // Without a home the writes beside the program fail with their usual messages.
    if (portable || config.empty() || state.empty()) {
        return FilePlacesBeside(programFile);
    }
    const std::string name = settingsBeside.substr(ProgramDirectoryOf(settingsBeside).size());
    return {config + "/quindle/" + name, state + "/quindle/quindle.log",
            state + "/quindle/history.jsonl", false};
}

}  // namespace quindle
