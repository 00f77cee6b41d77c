// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The data a sized upload sends: nothing on the way can make it smaller, and no two
// uploads send the same bytes.

#include "core/incompressible_data.h"

#include <gtest/gtest.h>
#include <zlib.h>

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

}  // namespace
}  // namespace quindle
