// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/download_body.h"

#include <algorithm>
#include <cstring>

#include "core/incompressible_data.h"

namespace quindle {

DownloadBody::DownloadBody() : block_(kBlockBytes) {
    IncompressibleData().Fill(block_);
}

void DownloadBody::Copy(uint64_t offset, std::span<std::byte> out) const {
    size_t at = static_cast<size_t>(offset % kBlockBytes);
    while (!out.empty()) {
        const size_t n = std::min(out.size(), kBlockBytes - at);
        std::memcpy(out.data(), block_.data() + at, n);
        out = out.subspan(n);
        at = 0;
    }
}

}  // namespace quindle
