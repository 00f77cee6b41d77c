// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quindle::curl {

// A host that can stand in a URL as it is: a name or an address, or an IPv6 literal
// in brackets. Anything that would change the URL's meaning (user info, port, path,
// query) or carries control characters is refused.
bool IsPlainHost(std::string_view host);

// Percent-encodes everything but the unreserved characters, for a URL path segment.
std::string EscapePathSegment(std::string_view text);

// The directory of a "257" reply to PWD ("257 "/a ""b"" dir" is current" -> /a "b" dir).
std::optional<std::string> DirectoryOfPwdReply(std::string_view reply);

// The reply code of an FTP reply line ("150 Opening" -> 150), or 0.
int FtpReplyCode(std::string_view line);

// The size in a reply to SIZE ("213 600000"), or nothing when it holds none.
std::optional<uint64_t> SizeOfSizeReply(std::string_view reply);

}  // namespace quindle::curl
