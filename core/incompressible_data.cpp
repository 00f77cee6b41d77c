// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/incompressible_data.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <vector>

namespace quindle {

namespace {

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

constexpr size_t kWordBytes = sizeof(uint64_t);

// Made on first use, once for the process; read only after.
const std::byte* Pool() {
    static const std::vector<uint64_t> pool = [] {
        std::vector<uint64_t> words(IncompressibleData::kPoolBytes / kWordBytes);
        uint64_t seed = RandomSeed();
        for (uint64_t& word : words) {
            word = SplitMix(seed);
        }
        return words;
    }();
    return reinterpret_cast<const std::byte*>(pool.data());
}

// out = from XOR the mask, the mask's bytes lined up with the pool's words (at is the
// pool offset of from[0]). Whole words in the middle, so the loop vectorises.
void MaskedCopy(std::span<std::byte> out, const std::byte* from, size_t at, uint64_t mask) {
    std::byte maskBytes[kWordBytes];
    std::memcpy(maskBytes, &mask, kWordBytes);
    size_t i = 0;
    for (; i < out.size() && (at + i) % kWordBytes != 0; ++i) {
        out[i] = from[i] ^ maskBytes[(at + i) % kWordBytes];
    }
    for (; i + kWordBytes <= out.size(); i += kWordBytes) {
        uint64_t word;
        std::memcpy(&word, from + i, kWordBytes);
        word ^= mask;
        std::memcpy(out.data() + i, &word, kWordBytes);
    }
    for (; i < out.size(); ++i) {
        out[i] = from[i] ^ maskBytes[(at + i) % kWordBytes];
    }
}

}  // namespace

IncompressibleData::IncompressibleData() : IncompressibleData(RandomSeed()) {}

IncompressibleData::IncompressibleData(uint64_t seed) {
    for (uint64_t& word : state_) {
        word = SplitMix(seed);
    }
    offset_ = static_cast<size_t>(Next() % kPoolBytes);
    mask_ = Next();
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

void IncompressibleData::NextPass() {
    offset_ = 0;
    mask_ = Next();
}

void IncompressibleData::Fill(std::span<std::byte> block) {
    const std::byte* pool = Pool();
    while (!block.empty()) {
        if (offset_ == kPoolBytes) {
            NextPass();
        }
        const size_t n = std::min(block.size(), kPoolBytes - offset_);
        MaskedCopy(block.first(n), pool + offset_, offset_, mask_);
        offset_ += n;
        block = block.subspan(n);
    }
}

}  // namespace quindle
