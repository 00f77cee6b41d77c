// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The body of every download: one stream whatever the pieces it is asked for in, and
// bytes that no compression along the way can make smaller.

#include "serve/download_body.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <vector>

namespace quindle::test {
namespace {

constexpr size_t kBlock = DownloadBody::kBlockBytes;

TEST(DownloadBody, PiecesAtAnyOffsetMakeTheSameStream) {
    const DownloadBody body;
    std::vector<std::byte> whole(3 * kBlock + 12345);
    body.Copy(0, whole);
    // Pieces that start and end anywhere, some across the end of the block.
    std::vector<std::byte> pieces(whole.size());
    const size_t sizes[] = {1, 4095, kBlock + 7, 3, kBlock - 1, 65536};
    size_t at = 0;
    for (size_t i = 0; at < pieces.size(); ++i) {
        const size_t n = std::min(sizes[i % std::size(sizes)], pieces.size() - at);
        body.Copy(at, std::span(pieces).subspan(at, n));
        at += n;
    }
    EXPECT_TRUE(pieces == whole);
    // A body larger than any memory comes from the same block: the offset is taken
    // modulo its size, also beyond 4 GiB.
    std::vector<std::byte> far(100);
    body.Copy((uint64_t{5} << 32) + 17, far);
    const size_t same = ((uint64_t{5} << 32) + 17) % kBlock;
    EXPECT_TRUE(std::equal(far.begin(), far.end(), whole.begin() + same));
}

TEST(DownloadBody, DoesNotCompressAndDiffersFromServerToServer) {
    const DownloadBody body;
    std::vector<std::byte> data(kBlock);
    body.Copy(0, data);
    uLongf packedSize = compressBound(data.size());
    std::vector<Bytef> packed(packedSize);
    ASSERT_EQ(compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(data.data()),
                        data.size(), Z_BEST_COMPRESSION),
              Z_OK);
    EXPECT_GE(packedSize, data.size());

    std::vector<std::byte> other(4096);
    DownloadBody().Copy(0, other);
    EXPECT_FALSE(std::equal(other.begin(), other.end(), data.begin()));
}

}  // namespace
}  // namespace quindle::test
