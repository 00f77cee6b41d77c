// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/engine/sitemap.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "base/ascii_text.h"

namespace quindle::help::engine {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
    return lower;
}

std::string DecodeEntities(std::string_view text) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, c] : kEntities) {
            if (text.substr(i).starts_with(entity)) {
                out += c;
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text[i++];
        }
    }
    return out;
}

// A tag's name (lower case) and attributes (names in lower case).
struct Tag {
    std::string name;
    std::map<std::string, std::string> attributes;
};

Tag ParseTag(std::string_view inside) {
    Tag tag;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) {
            ++i;
        }
    };
    auto word = [&] {
        const size_t start = i;
        while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])) &&
               inside[i] != '=' && inside[i] != '>') {
            ++i;
        }
        return inside.substr(start, i - start);
    };
    tag.name = Lower(word());
    while (skipSpace(), i < inside.size()) {
        const std::string key = Lower(word());
        skipSpace();
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            skipSpace();
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                const char quote = inside[i++];
                const size_t close = std::min(inside.find(quote, i), inside.size());
                value = DecodeEntities(inside.substr(i, close - i));
                i = std::min(close + 1, inside.size());
            } else {
                value = DecodeEntities(word());
            }
        }
        if (key.empty()) {
            ++i;  // a stray character such as '/'
        } else {
            tag.attributes.emplace(key, value);
        }
    }
    return tag;
}

}  // namespace

std::vector<SitemapEntry> ParseSitemap(std::string_view html) {
    std::vector<SitemapEntry> entries;
    int depth = -1;  // the outermost list holds the top level
    bool inObject = false;
    SitemapEntry entry;
    for (size_t open = html.find('<'); open != std::string_view::npos;
         open = html.find('<', open + 1)) {
        const size_t close = html.find('>', open);
        if (close == std::string_view::npos) {
            break;
        }
        const Tag tag = ParseTag(html.substr(open + 1, close - open - 1));
        if (tag.name == "ul") {
            ++depth;
        } else if (tag.name == "/ul") {
            depth = std::max(-1, depth - 1);
        } else if (tag.name == "object") {
            const auto type = tag.attributes.find("type");
            inObject = type != tag.attributes.end() && Lower(type->second) == "text/sitemap";
            entry = SitemapEntry{{}, {}, std::max(0, depth)};
        } else if (tag.name == "param" && inObject) {
            const auto name = tag.attributes.find("name");
            const auto value = tag.attributes.find("value");
            if (name != tag.attributes.end() && value != tag.attributes.end()) {
                const std::string key = Lower(name->second);
                // An index entry may list several topics; the first one is taken.
                if (key == "name" && entry.name.empty()) {
                    entry.name = value->second;
                } else if (key == "local" && entry.local.empty()) {
                    entry.local = value->second;
                }
            }
        } else if (tag.name == "/object" && inObject) {
            inObject = false;
            if (!entry.name.empty()) {
                entries.push_back(entry);
            }
        }
        open = close;
    }
    return entries;
}

}  // namespace quindle::help::engine
