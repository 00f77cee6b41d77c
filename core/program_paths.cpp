#include "core/program_paths.h"

#include <unistd.h>

#include <vector>

namespace quindle {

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

}  // namespace quindle
