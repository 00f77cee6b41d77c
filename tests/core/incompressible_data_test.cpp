// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The data a sized upload sends: nothing on the way can make it smaller, and no two
// uploads send the same bytes.

#include "core/incompressible_data.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace quindle {
namespace {

std::vector<std::byte> Generate(IncompressibleData& data, size_t size) {
    std::vector<std::byte> bytes(size);
    // In blocks of the upload's size, and one that is not a whole number of words.
    for (size_t at = 0; at < size; at += 4093) {
        data.Fill(std::span(bytes).subspan(at, std::min<size_t>(4093, size - at)));
    }
    return bytes;
}

TEST(IncompressibleDataTest, CompressionCannotShrinkItAndEveryUploadDiffers) {
    IncompressibleData first;
    const auto bytes = Generate(first, 1 << 20);
    uLongf packedSize = compressBound(bytes.size());
    std::vector<Bytef> packed(packedSize);
    ASSERT_EQ(compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(bytes.data()),
                        bytes.size(), Z_BEST_COMPRESSION),
              Z_OK);
    EXPECT_GE(packedSize, bytes.size());

    IncompressibleData second;
    EXPECT_NE(Generate(second, 4096), std::vector<std::byte>(bytes.begin(), bytes.begin() + 4096));
}

// The pool is read round and round, but no pass repeats what an earlier one sent: a
// cache that keeps what crossed finds no stretch of 8 bytes it has seen at that place.
TEST(IncompressibleDataTest, NoPassRepeatsAnEarlierOne) {
    constexpr size_t kPool = IncompressibleData::kPoolBytes;
    IncompressibleData data;
    const auto bytes = Generate(data, 2 * kPool + 4096);
    size_t repeated = 0;
    for (size_t at = 0; at + kPool + 8 <= bytes.size(); at += 8) {
        repeated += std::memcmp(&bytes[at], &bytes[at + kPool], 8) == 0 ? 1 : 0;
    }
    EXPECT_EQ(repeated, 0u);
}

}  // namespace
}  // namespace quindle
