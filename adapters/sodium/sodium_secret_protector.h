// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "platform/secret_protector.h"

namespace quindle {

// Where the current user's key lives: $XDG_DATA_HOME/quindle/secret.key, or
// ~/.local/share/quindle/secret.key; never beside the program.
std::string DefaultSecretKeyPath();

// Protects secrets with libsodium's secretbox under a per-user key file (created on
// first need, mode 0600). A protected value is a marker followed by base64 text. A key
// file that is not the user's own (a link, another owner, open to group or others, in
// a folder others may write) is not used: nothing is protected, as with a damaged key.
class SodiumSecretProtector final : public SecretProtector {
  public:
    explicit SodiumSecretProtector(std::string keyPath);

    std::optional<std::string> Protect(const std::string& secret) override;
    bool IsProtected(const std::string& stored) const override;
    std::optional<std::string> Unprotect(const std::string& stored) override;
    std::string KeyPlace() const override { return keyPath_; }

  private:
    std::string keyPath_;
};

}  // namespace quindle
