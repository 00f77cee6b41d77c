// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quindle {

// Bytes that no compression on the way can make smaller: a fast pseudo-random stream
// (xoshiro256**), seeded afresh for every upload so that no cache along the path has
// seen them before. Not for secrets.
class IncompressibleData {
  public:
    IncompressibleData();
    explicit IncompressibleData(uint64_t seed);

    void Fill(std::span<std::byte> block);

  private:
    uint64_t Next();

    uint64_t state_[4] = {};
};

}  // namespace quindle
