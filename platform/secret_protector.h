// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

namespace quindle {

// Protects a secret at rest for the current user. A protected value is plain text
// that carries a marker, so it can be told from a value typed in by hand.
class SecretProtector {
  public:
    virtual ~SecretProtector() = default;
    // The protected form, or nothing when no protection can be had (key unusable).
    virtual std::optional<std::string> Protect(const std::string& secret) = 0;
    virtual bool IsProtected(const std::string& stored) const = 0;
    // The secret, or nothing when the value does not open (damaged, another user's key).
    virtual std::optional<std::string> Unprotect(const std::string& stored) = 0;
    // Where the key is kept, for a message that asks the user to mend it; empty when
    // there is no such place.
    virtual std::string KeyPlace() const { return {}; }
};

}  // namespace quindle
