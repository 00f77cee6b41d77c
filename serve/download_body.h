// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quindle {

// The bytes every download sends: one block of incompressible data, made once, sent
// over and over. Copying it is all a download costs, so the generator never limits
// the rate. Read-only once made: connections on any thread share it.
class DownloadBody {
  public:
    static constexpr size_t kBlockBytes = size_t{1} << 20;

    DownloadBody();

    // The body's bytes from offset on, as many as out holds.
    void Copy(uint64_t offset, std::span<std::byte> out) const;

  private:
    std::vector<std::byte> block_;
};

}  // namespace quindle
