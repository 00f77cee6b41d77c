// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quindle::help::engine {

// One entry of a contents (.hhc) or index (.hhk) file, with its nesting depth (0 for
// the top level).
struct SitemapEntry {
    std::string name;
    std::string local;  // the topic, as written in the file
    int depth = 0;
};

// The entries in file order. Tolerant of the loose HTML these files are written in;
// anything that is not a sitemap object is skipped.
std::vector<SitemapEntry> ParseSitemap(std::string_view html);

}  // namespace quindle::help::engine
