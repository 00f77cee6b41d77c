// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/engine/chm_file.h"

#include <chm_lib.h>
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/ascii_text.h"

extern char** environ;

namespace quindle::help::engine {
namespace {

constexpr uint64_t kMaxTotalSize = 64u << 20;
constexpr int kCheckMilliseconds = 3000;
constexpr const char* kControlData = "::DataSpace/Storage/MSCompressed/ControlData";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), LowerAscii);
    return text;
}

struct Enumeration {
    std::vector<std::string> paths;
};

int CollectPath(chmFile*, chmUnitInfo* unit, void* context) {
    const std::string path(unit->path);
    if (path.starts_with('/') && !path.ends_with('/')) {
        static_cast<Enumeration*>(context)->paths.push_back(path);
    }
    return CHM_ENUMERATOR_CONTINUE;
}

std::optional<std::string> ReadObject(chmFile* handle, const std::string& path, uint64_t& budget) {
    chmUnitInfo unit{};
    if (path.size() >= CHM_MAX_PATHLEN ||
        chm_resolve_object(handle, path.c_str(), &unit) != CHM_RESOLVE_SUCCESS ||
        unit.length > budget) {
        return std::nullopt;
    }
    budget -= unit.length;
    std::string data(static_cast<size_t>(unit.length), '\0');
    if (unit.length > 0 &&
        chm_retrieve_object(handle, &unit, reinterpret_cast<unsigned char*>(data.data()), 0,
                            static_cast<LONGINT64>(unit.length)) !=
            static_cast<LONGINT64>(unit.length)) {
        return std::nullopt;
    }
    return data;
}

}  // namespace

// Every object of the file, read in one fixed order; nothing when any read fails.
std::optional<Loaded> LoadAll(const std::string& path) {
    chmFile* handle = chm_open(path.c_str());
    if (!handle) {
        return std::nullopt;
    }
    std::unique_ptr<chmFile, void (*)(chmFile*)> closer(handle, &chm_close);
    uint64_t budget = kMaxTotalSize;
    // Stored uncompressed, so reading it is safe before its values are checked.
    if (const auto control = ReadObject(handle, kControlData, budget);
        control && !CompressionParametersUsable(*control)) {
        return std::nullopt;
    }
    Enumeration normal;
    Enumeration special;
    chm_enumerate(handle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, &CollectPath, &normal);
    chm_enumerate(handle, CHM_ENUMERATE_SPECIAL | CHM_ENUMERATE_FILES, &CollectPath, &special);
    Loaded loaded;
    for (const auto* paths : {&special.paths, &normal.paths}) {
        for (const std::string& object : *paths) {
            auto data = ReadObject(handle, object, budget);
            if (!data) {
                return std::nullopt;
            }
            loaded.objects.emplace(Lower(object), std::move(*data));
        }
    }
    loaded.files = normal.paths;
    return loaded;
}

namespace {

std::string& CheckerProgram() {
    static std::string program;
    return program;
}

// The checker beside this engine: the folder of the module (or program) this code is in.
std::string CheckerBesideThisCode() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&CheckerBesideThisCode), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    const std::string self = info.dli_fname;
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1) + kChmChecker;
}

// Reads the file whole in the checker, a program of its own started with posix_spawn
// (a fork of this multi-threaded window process may not run chmlib); true when that
// ended well within the time. Without the checker no file is opened.
bool LoadsSafely(const std::string& path) {
    const std::string checker =
        CheckerProgram().empty() ? CheckerBesideThisCode() : CheckerProgram();
    const char* argv[] = {checker.c_str(), path.c_str(), nullptr};
    pid_t child = 0;
    if (checker.empty() || posix_spawn(&child, checker.c_str(), nullptr, nullptr,
                                       const_cast<char* const*>(argv), environ) != 0) {
        return false;
    }
    for (int waited = 0;; waited += 10) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (done < 0 && errno != EINTR) {
            return false;  // the child is gone without its result
        }
        if (waited >= kCheckMilliseconds) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

std::unique_ptr<ChmFile> ChmFile::Open(const std::string& path) {
    if (!LoadsSafely(path)) {
        return nullptr;
    }
    std::optional<Loaded> loaded = LoadAll(path);
    if (!loaded) {
        return nullptr;
    }
    std::unique_ptr<ChmFile> file(new ChmFile());
    file->objects_ = std::move(loaded->objects);
    file->files_ = std::move(loaded->files);
    const auto system = file->Read("/#SYSTEM");
    if (!system) {
        return nullptr;
    }
    file->info_ = ParseSystemInfo(*system);
    // Some compilers do not name the contents and index files in the description.
    file->info_.contentsFile = file->SitemapFile(file->info_.contentsFile, ".hhc");
    file->info_.indexFile = file->SitemapFile(file->info_.indexFile, ".hhk");
    const auto ivb = file->Read("/#IVB");
    const auto strings = file->Read("/#STRINGS");
    if (ivb && strings) {
        file->contextMap_ = ParseContextMap(*ivb, *strings);
    }
    return file;
}

std::optional<std::string> ChmFile::Read(const std::string& path) const {
    const auto found = objects_.find(Lower(path));
    return found == objects_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::string ChmFile::SitemapFile(const std::string& named, const std::string& extension) const {
    if (!named.empty()) {
        return named;
    }
    for (const std::string& path : files_) {
        if (Lower(path).ends_with(extension)) {
            return path.substr(1);
        }
    }
    return {};
}

void ChmFile::SetChecker(std::string program) {
    CheckerProgram() = std::move(program);
}

std::string ChmFile::TopicForContext(uint32_t context) const {
    const auto mapped = contextMap_.find(context);
    return mapped == contextMap_.end() ? std::string() : ResolveMappedTopic(mapped->second, files_);
}

}  // namespace quindle::help::engine
