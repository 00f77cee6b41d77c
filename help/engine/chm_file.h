#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help/engine/chm_map.h"

struct chmFile;

namespace quindle::help::engine {

// An open compiled help file, read with chmlib.
class ChmFile {
  public:
    // Null when the file cannot be opened or is not a readable help file.
    static std::unique_ptr<ChmFile> Open(const std::string& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // The whole object at an internal path ("/index.htm"); nothing when it is missing,
    // cannot be read in full, or is larger than any help page could be.
    std::optional<std::string> Read(const std::string& path) const;

    // Paths of the topics and other files, each beginning with '/'.
    const std::vector<std::string>& Files() const { return files_; }
    const ChmSystemInfo& Info() const { return info_; }

    // The topic (with a leading '/') for a context number; empty when it is not mapped.
    std::string TopicForContext(uint32_t context) const;

  private:
    explicit ChmFile(chmFile* handle) : handle_(handle) {}
    // The named sitemap file, else the first file with this extension (lower case).
    std::string SitemapFile(const std::string& named, const std::string& extension) const;

    chmFile* handle_;
    std::vector<std::string> files_;
    ChmSystemInfo info_;
    std::map<uint32_t, std::string> contextMap_;
};

}  // namespace quindle::help::engine
