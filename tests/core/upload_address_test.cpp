// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Addresses as users type them: the password never kept in one, and an Upload URL read
// into where the upload goes.

#include "core/upload_address.h"

#include <gtest/gtest.h>

#include "core/url_text.h"

namespace quindle {
namespace {

TEST(UrlText, AnAddressLosesOnlyThePasswordOfItsUserPart) {
    const struct {
        const char* url;
        const char* shown;
        const char* host;
        const char* withoutUser;
    } cases[] = {
        {"http://host/file", "http://host/file", "host", "http://host/file"},
        {"http://me:secret@host:8080/f", "http://me@host:8080/f", "host", "http://host:8080/f"},
        {"http://me@host/f", "http://me@host/f", "host", "http://host/f"},
        {"http://:secret@host/f", "http://@host/f", "host", "http://host/f"},
        // An '@' or ':' after the host part belongs to the path or the query.
        {"http://host/a:b@c", "http://host/a:b@c", "host", "http://host/a:b@c"},
        {"http://host?x=a:b@c", "http://host?x=a:b@c", "host", "http://host?x=a:b@c"},
        {"http://me:p@ss:w@host/", "http://me@host/", "host", "http://host/"},
        {"https://u:p@[::1]:8443/x", "https://u@[::1]:8443/x", "::1", "https://[::1]:8443/x"},
        // Typed without a scheme, as curl still fetches it.
        {"alice:SECRET@host/f", "alice@host/f", "host", "host/f"},
        {"host:8080/a:b@c", "host:8080/a:b@c", "host", "host:8080/a:b@c"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutPassword(c.url), c.shown) << c.url;
        EXPECT_EQ(HostOf(c.url), c.host) << c.url;
        EXPECT_EQ(WithoutUserPart(c.url), c.withoutUser) << c.url;
    }
    const UserPart login = UserPartOf("sftp://m%C3%BCller:p%40ss:w@host/");
    EXPECT_EQ(login.user, "m\xC3\xBCller");
    EXPECT_EQ(login.password, "p@ss:w");
}

TEST(UploadAddress, EachSchemeGoesWhereItsAddressSays) {
    const struct {
        const char* url;
        StoreProtocol protocol;
        const char* host;
        uint16_t port;
        const char* folder;
        const char* address;
        bool post;
    } cases[] = {
        {"ftp://host/incoming/", StoreProtocol::Ftp, "host", 21, "incoming/", "", false},
        {"FTPS://host:2121/a%20b", StoreProtocol::Ftps, "host", 2121, "a b", "", false},
        {"sftp://host/home/me/", StoreProtocol::Sftp, "host", 22, "/home/me/", "", false},
        {"sftp://host", StoreProtocol::Sftp, "host", 22, "", "", false},
        {"http://me:pw@host/dav/", StoreProtocol::Http, "host", 80, "", "http://host/dav/", false},
        {"https://[::1]:8443/upload#post", StoreProtocol::Https, "[::1]", 8443, "",
         "https://[::1]:8443/upload", true},
        {"https://host/up?k=v#POST", StoreProtocol::Https, "host", 443, "", "https://host/up?k=v",
         true},
        {"http://host/put#other", StoreProtocol::Http, "host", 80, "", "http://host/put", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto address = ParseUploadAddress(c.url);
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->protocol, c.protocol);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->folder, c.folder);
        EXPECT_EQ(address->address, c.address);
        EXPECT_EQ(address->post, c.post);
    }
    for (const char* url : {"", "host/dir", "gopher://host/", "http:///path", "ftp://host:0/",
                            "ftp://host:65536/", "ftp://host:21x/", "ftp://host/a\r\nDELE b"}) {
        EXPECT_FALSE(ParseUploadAddress(url).has_value()) << url;
    }
}

// A login typed into the address goes to the FTP boxes, whose password is protected;
// the address keeps no trace of it.
TEST(UploadAddress, ALoginInTheAddressMovesToTheLoginSettings) {
    TestSettingsRecord settings;
    settings.FTPUser = "old";
    settings.FTPPass = "old secret";
    settings.UploadURL = "https://me:new%20secret@host/dav/";
    EXPECT_TRUE(TakeLoginFromUploadUrl(settings));
    EXPECT_EQ(settings.UploadURL, "https://host/dav/");
    EXPECT_EQ(settings.FTPUser, "me");
    EXPECT_EQ(settings.FTPPass, "new secret");

    settings.UploadURL = "sftp://only@host/";
    EXPECT_TRUE(TakeLoginFromUploadUrl(settings));
    EXPECT_EQ(settings.FTPUser, "only");
    EXPECT_EQ(settings.FTPPass, "new secret");  // a password not typed stays as it was

    EXPECT_FALSE(TakeLoginFromUploadUrl(settings));
}

}  // namespace
}  // namespace quindle
