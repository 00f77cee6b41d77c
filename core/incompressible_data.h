// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quindle {

// Bytes that no compression on the way can make smaller, cheap enough to send at any
// link's speed: a pool of pseudo-random words (xoshiro256**) made once per process is
// read round and round, each pass XORed with a fresh 64-bit mask. No pass repeats a
// byte sequence of an earlier one, nor of another stream's, so neither a compressor
// nor a cache that deduplicates what it has seen finds anything to save. Each stream
// starts at a place of its own. Not for secrets.
class IncompressibleData {
  public:
    static constexpr size_t kPoolBytes = size_t{4} << 20;

    IncompressibleData();
    explicit IncompressibleData(uint64_t seed);

    void Fill(std::span<std::byte> block);

  private:
    uint64_t Next();
    void NextPass();

    uint64_t state_[4] = {};
    uint64_t mask_ = 0;
    size_t offset_ = 0;  // in the pool
};

}  // namespace quindle
