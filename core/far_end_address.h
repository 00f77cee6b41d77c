// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/test_settings.h"

namespace quindle {

// The bytes a far end's download and upload move: long enough that a fast link ends by
// the time limit rather than by the file.
inline constexpr int64_t kFarEndTestBytes = 100'000'000;

// The port quindle --serve listens on unless told otherwise.
inline constexpr uint16_t kFarEndPort = 8642;

enum class FarEndKind {
    kQuindleServe,          // quindle --serve: its /download/N and /upload
    kResponsivenessConfig,  // a .well-known/nq address: its test addresses are inside it
};

// What the addresses the user typed as the far end stand for.
struct FarEndAddresses {
    FarEndKind kind = FarEndKind::kQuindleServe;
    std::string downloadURL;  // empty for a responsiveness configuration
    std::string uploadURL;
};

// "host", "host:port", "[v6]:port", "http(s)://host[:port][/base]" for quindle --serve
// (port 8642 unless given), or "https://host/.well-known/nq"; nothing for text that is
// none of these.
std::optional<FarEndAddresses> FarEndAddressesOf(std::string_view farEnd);

// The far end's addresses put into the settings it stands for: the download with the
// size it is asked for, the upload (with that many bytes when none were set), both tests
// and the latency probes on. A responsiveness configuration sets the probes alone.
void ApplyFarEnd(const FarEndAddresses& farEnd, TestSettingsRecord& settings);

}  // namespace quindle
