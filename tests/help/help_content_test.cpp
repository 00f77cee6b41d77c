// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The help file that ships beside the program: its map, its links and what it carries.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "adapters/qt_core/log_clock_text.h"
#include "core/results_log.h"
#include "help/engine/chm_file.h"
#include "help/engine/sitemap.h"
#include "tests/support/files.h"

namespace quindle::help::engine {
namespace {

const std::string kShipped = QUINDLE_SHIPPED_CHM;

// "/sub/page.htm" + "../index.htm#top" -> "/index.htm#top"
std::string ResolveLink(const std::string& page, const std::string& link) {
    std::vector<std::string> parts;
    std::string folder = page.substr(0, page.rfind('/'));
    for (size_t start = 1; start <= folder.size();) {
        const size_t end = std::min(folder.find('/', start), folder.size());
        parts.push_back(folder.substr(start, end - start));
        start = end + 1;
    }
    for (size_t start = 0; start <= link.size();) {
        const size_t end = std::min(link.find('/', start), link.size());
        const std::string part = link.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (part != "." && !part.empty()) {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string path;
    for (const auto& part : parts) {
        path += "/" + part;
    }
    return path;
}

// The quoted values of an attribute (written attr="value") in a page.
std::vector<std::string> AttributeValues(const std::string& html, const std::string& attribute) {
    std::string lower = html;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::vector<std::string> values;
    const std::string start = " " + attribute + "=\"";
    for (size_t at = lower.find(start); at != std::string::npos; at = lower.find(start, at + 1)) {
        const size_t begin = at + start.size();
        const size_t end = html.find('"', begin);
        if (end == std::string::npos) {
            break;
        }
        values.push_back(html.substr(begin, end - begin));
    }
    return values;
}

TEST(ShippedHelpTest, ContextOneThousandOpensTheMainTopic) {
    const auto file = ChmFile::Open(kShipped);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->TopicForContext(1000), "/index.htm");
    EXPECT_EQ(file->Info().defaultTopic, "index.htm");
    EXPECT_EQ(file->Info().title, "Quindle Help");
}

TEST(ShippedHelpTest, EveryLinkAndPictureIsInsideTheFile) {
    const auto file = ChmFile::Open(kShipped);
    ASSERT_NE(file, nullptr);
    const std::set<std::string> files(file->Files().begin(), file->Files().end());
    auto anchorsOf = [&](const std::string& page) {
        const auto names = AttributeValues(file->Read(page).value_or(""), "name");
        return std::set<std::string>(names.begin(), names.end());
    };
    int pages = 0;
    int links = 0;
    for (const std::string& page : files) {
        if (!page.ends_with(".htm")) {
            continue;
        }
        ++pages;
        const std::string html = file->Read(page).value_or("");
        std::vector<std::string> references = AttributeValues(html, "href");
        for (const auto& source : AttributeValues(html, "src")) {
            references.push_back(source);
        }
        for (const std::string& link : references) {
            if (link.starts_with("http:") || link.starts_with("https:") ||
                link.starts_with("mailto:")) {
                continue;
            }
            ++links;
            const size_t hash = link.find('#');
            const std::string target = hash == 0 ? page : ResolveLink(page, link.substr(0, hash));
            EXPECT_TRUE(files.count(target)) << page << " links to missing " << link;
            if (hash != std::string::npos && files.count(target)) {
                EXPECT_TRUE(anchorsOf(target).count(link.substr(hash + 1)))
                    << page << " links to missing anchor " << link;
            }
        }
    }
    EXPECT_GE(pages, 5) << "the pages of the help are all in the file";
    EXPECT_GE(links, pages) << "the links were found";

    for (const std::string& sitemap : {file->Info().contentsFile, file->Info().indexFile}) {
        const auto entries = ParseSitemap(file->Read("/" + sitemap).value_or(""));
        EXPECT_FALSE(entries.empty()) << sitemap;
        for (const auto& entry : entries) {
            const std::string local = entry.local.substr(0, entry.local.find('#'));
            EXPECT_TRUE(files.count("/" + local)) << sitemap << ": " << entry.name;
        }
    }
}

// The entry the help shows is one the program writes, for the US English locale.
TEST(ShippedHelpTest, TheLogEntryShownIsTheProgramsOwn) {
    const auto file = ChmFile::Open(kShipped);
    ASSERT_NE(file, nullptr);
    const std::string page = file->Read("/log.htm").value_or("");
    const size_t start = page.find("<pre>\n");
    const size_t end = page.find("</pre>", start);
    ASSERT_NE(end, std::string::npos);
    const std::string shown = page.substr(start + 6, end - start - 6);

    const LogClockText clock = LogClockTextOf(QLocale(QStringLiteral("en_US")),
                                              QDateTime(QDate(2004, 1, 15), QTime(21, 16, 56)));
    std::string written =
        FormatLogEntry({clock.date.toStdString(), clock.time.toStdString(), true, "1.5 Mbits/sec",
                        "187 KBytes/sec", true, "256 Kbits/sec", "32 KBytes/sec"});
    std::erase(written, '\r');
    EXPECT_EQ(shown, written);
}

TEST(ShippedHelpTest, NoPathOfTheBuildMachineIsCarried) {
    const std::string bytes = test::ReadText(kShipped);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(QUINDLE_BUILD_DIR), std::string::npos);
    EXPECT_EQ(bytes.find(QUINDLE_SOURCE_DIR), std::string::npos);
}

}  // namespace
}  // namespace quindle::help::engine
