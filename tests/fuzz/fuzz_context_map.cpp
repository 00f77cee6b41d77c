// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the readers of a help file's tables: the context map
// (/#IVB + /#STRINGS), the file's description (/#SYSTEM) and the sitemaps. Input: a
// 16-bit little-endian length n, n bytes of /#IVB, then /#STRINGS. The whole input is
// also read as /#SYSTEM and as a sitemap. Every mapped topic must be one of the
// file's topics (with its fragment).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "help/engine/chm_map.h"
#include "help/engine/sitemap.h"

using namespace quindle::help::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t ivbLength = size < 2 ? 0 : (data[0] | static_cast<size_t>(data[1]) << 8);
    const std::string_view rest = input.substr(size < 2 ? size : 2);
    const std::string_view ivb = rest.substr(0, ivbLength);
    const std::string_view strings = rest.substr(ivb.size());

    static const std::vector<std::string> kTopics = {"/index.htm", "/sub/page.htm", "/page.htm",
                                                     "/a"};
    for (const auto& [context, mapped] : ParseContextMap(ivb, strings)) {
        if (mapped.empty() || mapped.size() > strings.size()) {
            std::abort();
        }
        const std::string topic = ResolveMappedTopic(mapped, kTopics);
        const std::string path = topic.substr(0, topic.find('#'));
        if (!topic.empty() && std::find(kTopics.begin(), kTopics.end(), path) == kTopics.end()) {
            std::abort();
        }
    }
    const ChmSystemInfo info = ParseSystemInfo(input);
    if (info.title.size() > size || info.defaultTopic.size() > size) {
        std::abort();
    }
    for (const SitemapEntry& entry : ParseSitemap(input)) {
        if (entry.depth < 0 || entry.name.empty()) {
            std::abort();
        }
    }
    return 0;
}
