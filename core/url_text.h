// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace quindle {

// The address without the password of its user part: "http://me:secret@host/" reads
// "http://me@host/", and "me:secret@host/f" (no scheme) "me@host/f".
std::string WithoutPassword(const std::string& url);

// The address without its user part at all: "ftps://me:secret@host/in/" reads
// "ftps://host/in/".
std::string WithoutUserPart(const std::string& url);

// The user and the password of the address's user part, as typed (percent-escapes
// decoded); empty when it has none.
struct UserPart {
    std::string user;
    std::string password;
};
UserPart UserPartOf(const std::string& url);

// The text with its percent-escapes ("%20") decoded; a '%' not followed by two hex
// digits stays as it is.
std::string PercentDecoded(const std::string& text);

// The host an address names, without user, port or brackets.
std::string HostOf(const std::string& url);

// The host as an address writes it: an IPv6 address in brackets ("[::1]").
std::string HostInUrl(const std::string& host);

}  // namespace quindle
