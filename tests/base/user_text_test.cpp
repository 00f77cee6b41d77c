// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/user_text.h"

#include <gtest/gtest.h>

namespace quindle {
namespace {

TEST(UserText, FillsEachMarkerOnceAndKeepsTheRest) {
    struct Case {
        const char* pattern;
        std::vector<std::string> values;
        const char* filled;
    };
    const Case cases[] = {
        {"Unable to connect to %1", {"ftp.example"}, "Unable to connect to ftp.example"},
        {"%2 before %1", {"one", "two"}, "two before one"},
        {"Path %1", {"/tmp/%2 100%"}, "Path /tmp/%2 100%"},  // values are not read again
        {"%1 and %2", {"only"}, "only and %2"},              // a missing value keeps its marker
        {"50% of %1%", {"x"}, "50% of x%"},
        {"ends in %", {}, "ends in %"},
        {"%0 %a", {"v"}, "%0 %a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillPattern(c.pattern, c.values), c.filled) << c.pattern;
    }
    EXPECT_EQ((UserText{"Copied %1", {"a"}}.English()), "Copied a");
    EXPECT_TRUE(UserText{}.empty());
}

}  // namespace
}  // namespace quindle
