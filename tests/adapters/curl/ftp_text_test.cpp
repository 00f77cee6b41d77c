// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The texts the FTP adapter builds and reads.

#include "adapters/curl/ftp_text.h"

#include <gtest/gtest.h>

#include "base/ascii_text.h"

namespace quindle::curl {
namespace {

TEST(FtpText, HostsThatWouldChangeTheUrlAreRefused) {
    struct Case {
        const char* host;
        bool plain;
    };
    const Case cases[] = {
        {"127.0.0.1", true},   {"ftp.example.org", true},
        {"[::1]", true},       {"[fe80::1:2]", true},
        {"", false},           {"::1", false},
        {"host:2121", false},  {"user@host", false},
        {"host/path", false},  {"host?x", false},
        {"host#x", false},     {"host\\x", false},
        {"ho st", false},      {"host\r\nDELE x", false},
        {"[::1]@evil", false}, {"[not-v6]", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainHost(c.host), c.plain) << c.host;
    }
}

TEST(FtpText, NamesAreEscapedForTheUrlPath) {
    EXPECT_EQ(EscapePathSegment("quindle"), "quindle");
    EXPECT_EQ(EscapePathSegment("a b#?%/.x~_-"), "a%20b%23%3F%25%2F.x~_-");
    EXPECT_EQ(EscapePathSegment("\xc3\xa9"), "%C3%A9");
}

TEST(FtpText, PwdReplyGivesTheDirectory) {
    struct Case {
        const char* reply;
        std::optional<std::string> directory;
    };
    const Case cases[] = {
        {"257 \"/home/q\" is the current directory\r\n", "/home/q"},
        {"257 \"/a \"\"b\"\" dir\" is current\r\n", "/a \"b\" dir"},
        {"257 \"/\"\r\n", "/"},
        {"257 no quotes\r\n", std::nullopt},
        {"257 \"/unterminated\r\n", std::nullopt},
        {"250 \"/x\"\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirectoryOfPwdReply(c.reply), c.directory) << c.reply;
    }
}

TEST(FtpText, ReplyCodes) {
    EXPECT_EQ(FtpReplyCode("150 Opening\r\n"), 150);
    EXPECT_EQ(FtpReplyCode("226-Multi\r\n"), 226);
    EXPECT_EQ(FtpReplyCode("Content-Length: 5\r\n"), 0);
    EXPECT_EQ(FtpReplyCode("15 x"), 0);
    EXPECT_EQ(FtpReplyCode("1500"), 0);
}

TEST(FtpText, ControlCharacters) {
    EXPECT_FALSE(HasControlCharacters("plain name.bin"));
    EXPECT_TRUE(HasControlCharacters("x\r\nDELE y"));
    EXPECT_TRUE(HasControlCharacters(std::string("a\0b", 3)));
    EXPECT_TRUE(HasControlCharacters("tab\there"));
}

}  // namespace
}  // namespace quindle::curl
