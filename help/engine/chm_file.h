// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help/engine/chm_map.h"

namespace quindle::help::engine {

// The program that checks a help file (chm_check.cpp), beside the engine.
inline constexpr const char* kChmChecker = "quindle-chm-check";

// Every object of a help file, read with chmlib in one fixed order.
struct Loaded {
    std::map<std::string, std::string> objects;  // by lower-case path
    std::vector<std::string> files;              // the topics and other files
};

// Nothing when any read fails. chmlib may crash on a damaged file: only the checker
// calls this on a file that has not passed the check.
std::optional<Loaded> LoadAll(const std::string& path);

// A compiled help file, read whole with chmlib when it is opened.
//
// chmlib can crash on damaged files (a bad window size, a use after free in its block
// cache). So the file is first read whole by the checker, a small program of its own;
// only when that succeeds within 3 s is it read again here, with the same calls in the
// same order, and chmlib is not used after that.
class ChmFile {
  public:
    // Null when the file cannot be opened, is not a readable help file, is larger
    // than any help file could be, or the checker cannot be run.
    static std::unique_ptr<ChmFile> Open(const std::string& path);

    // The checker to run instead of the one beside the engine (tests link the engine
    // into programs of their own).
    static void SetChecker(std::string program);

    // The object at an internal path ("/index.htm", without regard to case).
    std::optional<std::string> Read(const std::string& path) const;

    // Paths of the topics and other files, each beginning with '/'.
    const std::vector<std::string>& Files() const { return files_; }
    const ChmSystemInfo& Info() const { return info_; }

    // The topic (with a leading '/') for a context number; empty when it is not mapped.
    std::string TopicForContext(uint32_t context) const;

  private:
    ChmFile() = default;
    // The named sitemap file, else the first file with this extension (lower case).
    std::string SitemapFile(const std::string& named, const std::string& extension) const;

    std::map<std::string, std::string> objects_;  // by lower-case path
    std::vector<std::string> files_;
    ChmSystemInfo info_;
    std::map<uint32_t, std::string> contextMap_;
};

}  // namespace quindle::help::engine
