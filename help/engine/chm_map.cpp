// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/engine/chm_map.h"

#include <algorithm>

#include "base/ascii_text.h"

namespace quindle::help::engine {
namespace {

// Little-endian reads that stay inside the data; false when the value would not fit.
bool ReadU16(std::string_view data, size_t at, uint32_t& value) {
    if (at > data.size() || data.size() - at < 2) {
        return false;
    }
    value = static_cast<uint8_t>(data[at]) |
            static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 8;
    return true;
}

bool ReadU32(std::string_view data, size_t at, uint32_t& value) {
    uint32_t low = 0;
    uint32_t high = 0;
    if (!ReadU16(data, at, low) || !ReadU16(data, at + 2, high)) {
        return false;
    }
    value = low | high << 16;
    return true;
}

// The text up to the first NUL (or the end of the data).
std::string_view TextAt(std::string_view data, size_t at) {
    if (at >= data.size()) {
        return {};
    }
    const std::string_view rest = data.substr(at);
    return rest.substr(0, rest.find('\0'));
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return end.size() <= text.size() &&
           EqualsIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

ChmSystemInfo ParseSystemInfo(std::string_view system) {
    enum : uint32_t { kContents = 0, kIndex = 1, kDefaultTopic = 2, kTitle = 3 };
    ChmSystemInfo info;
    // A version number, then records of a 16-bit code, a 16-bit length and the data.
    size_t at = 4;
    uint32_t code = 0;
    uint32_t length = 0;
    while (ReadU16(system, at, code) && ReadU16(system, at + 2, length) &&
           system.size() - at - 4 >= length) {
        const std::string text(TextAt(system.substr(at + 4, length), 0));
        switch (code) {
            case kContents:
                info.contentsFile = text;
                break;
            case kIndex:
                info.indexFile = text;
                break;
            case kDefaultTopic:
                info.defaultTopic = text;
                break;
            case kTitle:
                info.title = text;
                break;
            default:
                break;
        }
        at += 4 + length;
    }
    return info;
}

bool CompressionParametersUsable(std::string_view controlData) {
    // A count of DWORDs, "LZXC", a version, the reset interval and the window size; from
    // version 2 on the two sizes count 32 KiB units. The window must be 2^15 to 2^21 bytes.
    uint32_t version = 0;
    uint32_t resetInterval = 0;
    uint32_t windowSize = 0;
    if (controlData.substr(4, 4) != "LZXC" || !ReadU32(controlData, 8, version) ||
        !ReadU32(controlData, 12, resetInterval) || !ReadU32(controlData, 16, windowSize)) {
        return false;
    }
    uint64_t window = windowSize;
    uint64_t reset = resetInterval;
    if (version == 2) {
        window *= 0x8000;
        reset *= 0x8000;
    }
    const bool powerOfTwo = window != 0 && (window & (window - 1)) == 0;
    return powerOfTwo && window >= (1u << 15) && window <= (1u << 21) && reset != 0 &&
           reset % (window / 2) == 0;
}

std::map<uint32_t, std::string> ParseContextMap(std::string_view ivb, std::string_view strings) {
    std::map<uint32_t, std::string> map;
    // The byte count of the entries, then pairs of a context number and an offset
    // into /#STRINGS.
    uint32_t declared = 0;
    if (!ReadU32(ivb, 0, declared)) {
        return map;
    }
    const size_t end = 4 + std::min<size_t>(declared, ivb.size() - 4);
    for (size_t at = 4; at + 8 <= end; at += 8) {
        uint32_t context = 0;
        uint32_t offset = 0;
        ReadU32(ivb, at, context);
        ReadU32(ivb, at + 4, offset);
        const std::string_view path = TextAt(strings, offset);
        if (!path.empty()) {
            map.emplace(context, std::string(path));
        }
    }
    return map;
}

std::string TopicPathOf(std::string_view reference) {
    if (const size_t colons = reference.rfind("::"); colons != std::string_view::npos) {
        reference.remove_prefix(colons + 2);
    }
    while (reference.starts_with("./")) {
        reference.remove_prefix(2);
    }
    return reference.starts_with('/') ? std::string(reference) : "/" + std::string(reference);
}

std::string ResolveMappedTopic(std::string_view mapped, const std::vector<std::string>& topics) {
    const size_t hash = mapped.find('#');
    const std::string_view fragment = hash == std::string_view::npos ? "" : mapped.substr(hash);
    std::string path(mapped.substr(0, hash));
    std::replace(path.begin(), path.end(), '\\', '/');
    path = TopicPathOf(path);
    const std::string* best = nullptr;
    for (const std::string& topic : topics) {
        // A topic path begins with '/', so a match always starts at a folder boundary.
        if (topic.size() > 1 && topic.starts_with('/') && EndsWithNoCase(path, topic) &&
            (!best || topic.size() > best->size())) {
            best = &topic;
        }
    }
    return best ? *best + std::string(fragment) : std::string();
}

}  // namespace quindle::help::engine
