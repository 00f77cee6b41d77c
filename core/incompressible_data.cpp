// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/incompressible_data.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>

namespace quindle {

namespace {

// splitmix64, the seeding its authors recommend for xoshiro.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t RandomSeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
}

}  // namespace

IncompressibleData::IncompressibleData() : IncompressibleData(RandomSeed()) {}

IncompressibleData::IncompressibleData(uint64_t seed) {
    for (uint64_t& word : state_) {
        word = SplitMix(seed);
    }
}

uint64_t IncompressibleData::Next() {
    const uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    return result;
}

void IncompressibleData::Fill(std::span<std::byte> block) {
    while (!block.empty()) {
        const uint64_t word = Next();
        const size_t n = std::min(block.size(), sizeof word);
        std::memcpy(block.data(), &word, n);
        block = block.subspan(n);
    }
}

}  // namespace quindle
