// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/far_end_address.h"

#include "core/upload_address.h"

namespace quindle {
namespace {

constexpr std::string_view kResponsivenessPath = "/.well-known/nq";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A bare IPv6 address ("fe80::1") gets its brackets; a host without a port gets the far
// end's own.
std::string AuthorityWithPort(std::string_view authority) {
    if (authority.find(':') != authority.rfind(':') && !authority.starts_with('[')) {
        return "[" + std::string(authority) + "]:" + std::to_string(kFarEndPort);
    }
    const size_t close = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    const bool hasPort =
        colon != std::string_view::npos && (close == std::string_view::npos || colon > close);
    return hasPort ? std::string(authority)
                   : std::string(authority) + ":" + std::to_string(kFarEndPort);
}

}  // namespace

std::optional<FarEndAddresses> FarEndAddressesOf(std::string_view farEnd) {
    std::string_view text = Trimmed(farEnd);
    std::string scheme = "http";
    for (const std::string_view prefix : {"http://", "https://"}) {
        if (text.starts_with(prefix)) {
            scheme = std::string(prefix.substr(0, prefix.size() - 3));
            text.remove_prefix(prefix.size());
        }
    }
    if (text.empty() || text.find_first_of(" \t?#@") != std::string_view::npos) {
        return std::nullopt;
    }
    const size_t slash = text.find('/');
    const std::string_view authority = text.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? "" : text.substr(slash);
    FarEndAddresses addresses;
    if (path == kResponsivenessPath || path == std::string(kResponsivenessPath) + "/") {
        addresses.kind = FarEndKind::kResponsivenessConfig;
        if (!ParseUploadAddress(scheme + "://" + std::string(authority))) {
            return std::nullopt;
        }
        return addresses;
    }
    while (path.ends_with('/')) {
        path.remove_suffix(1);
    }
    // A far end behind a proxy may live under a path of its own; its routes follow it.
    const std::string base = scheme + "://" + AuthorityWithPort(authority) + std::string(path);
    addresses.downloadURL = base + "/download/" + std::to_string(kFarEndTestBytes);
    addresses.uploadURL = base + "/upload";
    if (!ParseUploadAddress(addresses.uploadURL)) {
        return std::nullopt;
    }
    return addresses;
}

void ApplyFarEnd(const FarEndAddresses& farEnd, TestSettingsRecord& settings) {
    settings.Latency = true;
    if (farEnd.kind == FarEndKind::kResponsivenessConfig) {
        return;
    }
    settings.DownloadFileURL = farEnd.downloadURL;
    settings.DownloadFileSize = kFarEndTestBytes;
    settings.UploadURL = farEnd.uploadURL;
    if (settings.UploadSize == 0) {
        settings.UploadSize = kFarEndTestBytes;
    }
    settings.DoDownloadTest = true;
    settings.DoUploadTest = true;
}

}  // namespace quindle
