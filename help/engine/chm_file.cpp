#include "help/engine/chm_file.h"

#include <chm_lib.h>

#include <algorithm>
#include <cctype>

namespace quindle::help::engine {
namespace {

constexpr LONGUINT64 kMaxObjectSize = 64u << 20;

int CollectFile(chmFile*, chmUnitInfo* unit, void* context) {
    auto* files = static_cast<std::vector<std::string>*>(context);
    const std::string path(unit->path);
    if (path.starts_with('/') && !path.ends_with('/')) {
        files->push_back(path);
    }
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

std::unique_ptr<ChmFile> ChmFile::Open(const std::string& path) {
    chmFile* handle = chm_open(path.c_str());
    if (!handle) {
        return nullptr;
    }
    std::unique_ptr<ChmFile> file(new ChmFile(handle));
    const std::optional<std::string> system = file->Read("/#SYSTEM");
    if (!system) {
        return nullptr;
    }
    file->info_ = ParseSystemInfo(*system);
    chm_enumerate(handle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, &CollectFile, &file->files_);
    // Some compilers do not name the contents and index files in the description.
    file->info_.contentsFile = file->SitemapFile(file->info_.contentsFile, ".hhc");
    file->info_.indexFile = file->SitemapFile(file->info_.indexFile, ".hhk");
    const std::optional<std::string> ivb = file->Read("/#IVB");
    const std::optional<std::string> strings = file->Read("/#STRINGS");
    if (ivb && strings) {
        file->contextMap_ = ParseContextMap(*ivb, *strings);
    }
    return file;
}

ChmFile::~ChmFile() {
    chm_close(handle_);
}

std::optional<std::string> ChmFile::Read(const std::string& path) const {
    chmUnitInfo unit{};
    if (path.size() >= CHM_MAX_PATHLEN ||
        chm_resolve_object(handle_, path.c_str(), &unit) != CHM_RESOLVE_SUCCESS ||
        unit.length > kMaxObjectSize) {
        return std::nullopt;
    }
    std::string data(static_cast<size_t>(unit.length), '\0');
    if (unit.length == 0) {
        return data;
    }
    const LONGINT64 read = chm_retrieve_object(
        handle_, &unit, reinterpret_cast<unsigned char*>(data.data()), 0, unit.length);
    if (read != static_cast<LONGINT64>(unit.length)) {
        return std::nullopt;
    }
    return data;
}

std::string ChmFile::SitemapFile(const std::string& named, const std::string& extension) const {
    if (!named.empty()) {
        return named;
    }
    for (const std::string& path : files_) {
        if (path.size() > extension.size() &&
            std::equal(
                extension.begin(), extension.end(), path.end() - extension.size(),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
            return path.substr(1);
        }
    }
    return {};
}

std::string ChmFile::TopicForContext(uint32_t context) const {
    const auto mapped = contextMap_.find(context);
    return mapped == contextMap_.end() ? std::string() : ResolveMappedTopic(mapped->second, files_);
}

}  // namespace quindle::help::engine
