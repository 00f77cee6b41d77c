// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A server's reply goes into the cause a box, a terminal and a record show: only as
// text that cannot act on any of them.

#include "adapters/curl/curl_failure.h"

#include <gtest/gtest.h>

#include <string>

namespace quindle::curl {
namespace {

TEST(ShownReply, KeepsTheServersWordsAndNothingThatActsOnATerminal) {
    const std::string longReply = "530 " + std::string(400, 'x');
    const struct {
        const char* name;
        std::string line;
        std::string shown;
    } cases[] = {
        {"as it came", "530 Login incorrect.\r\n", "530 Login incorrect."},
        {"escape sequences", "530 \x1b]0;owned\x07\x1b[2JLogin", "530 ]0;owned[2JLogin"},
        {"tabs and deletes", "550\tNo\x7f such file", "550 No such file"},
        {"a NUL inside", std::string("553 Not\0 allowed", 16), "553 Not allowed"},
        // C1 controls (CSI, OSC) and direction overrides, which turn the words around.
        {"C1 controls",
         "530 \xc2\x9b"
         "2JLogin \xc2\x9d"
         "0;x",
         "530 2JLogin 0;x"},
        {"direction overrides",
         "530 \xe2\x80\xae"
         "drowssap\xe2\x81\xa6 ok",
         "530 drowssap ok"},
        {"other letters stay", "550 Datei \xc3\xa4 fehlt \xe2\x80\x94 nein",
         "550 Datei \xc3\xa4 fehlt \xe2\x80\x94 nein"},
        {"too long", longReply, longReply.substr(0, 200) + "..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownReply(c.line), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace quindle::curl
