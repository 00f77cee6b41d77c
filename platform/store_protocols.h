// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/ascii_text.h"

namespace quindle {

// The protocols a file can be stored with.
enum class StoreProtocol { Ftp, Ftps, Sftp, Http, Https };

// How a protocol's server is spoken to, which is also which client serves it: an FTP
// dialogue (a folder relative to the login's), an SSH session (an absolute path), or
// HTTP requests to the address itself.
enum class StoreFamily { Ftp, Ssh, Http };

// What the upload needs of the user before it can start.
enum class StoreLoginKind {
    UserAndPassword,  // FTP, FTPS
    User,             // SFTP: the user's own key may stand for a password
    WhenAsked,        // HTTP, HTTPS: a login only where the server asks for one
};

// Each protocol once: its scheme, its family, the login it needs, its port when an
// address names none, and whether it runs over TLS. A latency probe of an HTTP
// family's server is a request to the address; of the others, the connection alone.
struct StoreProtocolFacts {
    std::string_view scheme;
    StoreProtocol protocol;
    StoreFamily family;
    StoreLoginKind login;
    uint16_t defaultPort;
    bool tls;
};

inline constexpr StoreProtocolFacts kStoreProtocols[] = {
    {"ftp", StoreProtocol::Ftp, StoreFamily::Ftp, StoreLoginKind::UserAndPassword, 21, false},
    {"ftps", StoreProtocol::Ftps, StoreFamily::Ftp, StoreLoginKind::UserAndPassword, 21, true},
    {"sftp", StoreProtocol::Sftp, StoreFamily::Ssh, StoreLoginKind::User, 22, false},
    {"http", StoreProtocol::Http, StoreFamily::Http, StoreLoginKind::WhenAsked, 80, false},
    {"https", StoreProtocol::Https, StoreFamily::Http, StoreLoginKind::WhenAsked, 443, true},
};

inline const StoreProtocolFacts& FactsOf(StoreProtocol protocol) {
    for (const StoreProtocolFacts& facts : kStoreProtocols) {
        if (facts.protocol == protocol) {
            return facts;
        }
    }
    return kStoreProtocols[0];
}

// The protocol of a scheme ("FTPS" as "ftps"); nothing for one we do not store with.
inline const StoreProtocolFacts* FactsOfScheme(std::string_view scheme) {
    for (const StoreProtocolFacts& facts : kStoreProtocols) {
        if (EqualsIgnoringAsciiCase(scheme, facts.scheme)) {
            return &facts;
        }
    }
    return nullptr;
}

}  // namespace quindle
