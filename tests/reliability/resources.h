#pragma once

// What the process holds open, read from /proc: a case that leaves a thread or a
// descriptor behind shows as a count above the one taken before it.

#include <filesystem>
#include <ostream>

namespace quindle::test {

struct OpenResources {
    int descriptors = 0;
    int threads = 0;
    bool operator==(const OpenResources&) const = default;
};

inline int EntriesIn(const char* folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

inline OpenResources CurrentResources() {
    return {EntriesIn("/proc/self/fd"), EntriesIn("/proc/self/task")};
}

inline void PrintTo(const OpenResources& r, std::ostream* out) {
    *out << r.descriptors << " descriptors, " << r.threads << " threads";
}

}  // namespace quindle::test
