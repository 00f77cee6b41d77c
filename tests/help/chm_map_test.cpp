// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a help file's context map, description and sitemaps from raw bytes,
// including damaged ones.

#include "help/engine/chm_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/engine/sitemap.h"

namespace quindle::help::engine {
namespace {

std::string U32(uint32_t v) {
    return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff),
            static_cast<char>(v >> 16 & 0xff), static_cast<char>(v >> 24 & 0xff)};
}

std::string Ivb(const std::vector<std::pair<uint32_t, uint32_t>>& entries, int extraDeclared = 0) {
    std::string entryBytes;
    for (const auto& [context, offset] : entries) {
        entryBytes += U32(context) + U32(offset);
    }
    return U32(static_cast<uint32_t>(static_cast<int>(entryBytes.size()) + extraDeclared)) +
           entryBytes;
}

const std::string kStrings("\0/build/help/index.htm\0/build/help/sub/page.htm\0", 48);

TEST(ContextMapTest, EntriesAreReadAndDamagedOnesLeftOut) {
    const struct {
        const char* name;
        std::string ivb;
        std::string strings;
        std::map<uint32_t, std::string> expected;
    } cases[] = {
        {"two entries",
         Ivb({{1000, 1}, {2000, 23}}),
         kStrings,
         {{1000, "/build/help/index.htm"}, {2000, "/build/help/sub/page.htm"}}},
        {"offset past the strings",
         Ivb({{1000, 1}, {2000, 4000}}),
         kStrings,
         {{1000, "/build/help/index.htm"}}},
        {"offset on the last byte", Ivb({{1000, 47}}), kStrings, {}},
        {"declared longer than the data",
         Ivb({{1000, 1}}, 1000),
         kStrings,
         {{1000, "/build/help/index.htm"}}},
        {"entry cut short", Ivb({{1000, 1}}).substr(0, 10), kStrings, {}},
        {"no count", std::string("\x08\x00", 2), kStrings, {}},
        {"empty", "", "", {}},
        {"string without its end", Ivb({{7, 0}}), "/index.htm", {{7, "/index.htm"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseContextMap(c.ivb, c.strings), c.expected);
    }
}

TEST(ContextMapTest, MappedPathResolvesToTheTopicItEndsWith) {
    const std::vector<std::string> topics = {"/index.htm", "/page.htm", "/sub/page.htm",
                                             "/images/dot.png"};
    const struct {
        const char* mapped;
        const char* expected;
    } cases[] = {
        {"/tmp/quindle-help/index.htm", "/index.htm"},
        {"/tmp/quindle-help/sub/page.htm", "/sub/page.htm"},  // the longest match wins
        {"/tmp/quindle-help/page.htm", "/page.htm"},
        {"/index.htm", "/index.htm"},
        {"index.htm", "/index.htm"},
        {"./sub/page.htm", "/sub/page.htm"},
        {"C:\\help\\SUB\\Page.HTM", "/sub/page.htm"},
        {"quindle.chm::/index.htm", "/index.htm"},
        {"/tmp/quindle-help/sub/page.htm#end", "/sub/page.htm#end"},
        {"/tmp/quindle-help/myindex.htm", ""},  // only at a folder boundary
        {"/tmp/quindle-help/missing.htm", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapped);
        EXPECT_EQ(ResolveMappedTopic(c.mapped, topics), c.expected);
    }
}

std::string Record(uint16_t code, const std::string& text) {
    const std::string data = text + '\0';
    return {static_cast<char>(code & 0xff), static_cast<char>(code >> 8),
            static_cast<char>(data.size() & 0xff), static_cast<char>(data.size() >> 8)};
}

TEST(SystemInfoTest, RecordsAreReadUpToADamagedOne) {
    const std::string good = U32(3) + Record(0, "x.hhc") + "x.hhc" + '\0' + Record(1, "x.hhk") +
                             "x.hhk" + '\0' + Record(2, "index.htm") + "index.htm" + '\0' +
                             Record(3, "Title") + "Title" + '\0';
    const ChmSystemInfo info = ParseSystemInfo(good);
    EXPECT_EQ(info.contentsFile, "x.hhc");
    EXPECT_EQ(info.indexFile, "x.hhk");
    EXPECT_EQ(info.defaultTopic, "index.htm");
    EXPECT_EQ(info.title, "Title");

    // A record that claims more bytes than remain ends the reading.
    const std::string damaged =
        U32(3) + Record(0, "x.hhc") + "x.hhc" + '\0' + std::string("\x03\x00\xff\xff", 4) + "Title";
    const ChmSystemInfo partial = ParseSystemInfo(damaged);
    EXPECT_EQ(partial.contentsFile, "x.hhc");
    EXPECT_EQ(partial.title, "");
    EXPECT_EQ(ParseSystemInfo("").title, "");
}

TEST(SitemapTest, EntriesKeepTheirNestingAndFirstTopic) {
    const std::string hhc = R"(<HTML><BODY>
<OBJECT type="text/site properties"><param name="ImageType" value="Folder"></OBJECT>
<UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="Home &amp; more"><param name="Local" value="index.htm"></OBJECT>
<UL><LI><object TYPE='text/sitemap'><PARAM NAME=Name VALUE=Inner><param name="Local" value="sub/page.htm"><param name="Local" value="other.htm"></object></UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="Last"></OBJECT>
</UL></BODY></HTML>)";
    const std::vector<SitemapEntry> entries = ParseSitemap(hhc);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Home & more");
    EXPECT_EQ(entries[0].local, "index.htm");
    EXPECT_EQ(entries[0].depth, 0);
    EXPECT_EQ(entries[1].name, "Inner");
    EXPECT_EQ(entries[1].local, "sub/page.htm");
    EXPECT_EQ(entries[1].depth, 1);
    EXPECT_EQ(entries[2].name, "Last");
    EXPECT_EQ(entries[2].depth, 0);
}

TEST(SitemapTest, BrokenMarkupGivesWhatCanBeRead) {
    const char* inputs[] = {
        "", "<", "<UL><LI><OBJECT type=\"text/sitemap\"><param name=",
        "</UL></UL><OBJECT type=text/sitemap><param value=x name=Name></OBJECT>",
        "<param name=\"Name\" value=\"outside any object\">"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        const auto entries = ParseSitemap(input);
        for (const auto& entry : entries) {
            EXPECT_GE(entry.depth, 0);
            EXPECT_FALSE(entry.name.empty());
        }
    }
    EXPECT_EQ(ParseSitemap(inputs[3]).size(), 1u);
    EXPECT_TRUE(ParseSitemap(inputs[4]).empty());
}

}  // namespace
}  // namespace quindle::help::engine
