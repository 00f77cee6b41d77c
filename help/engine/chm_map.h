// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reading the tables inside a compiled help file. Plain C++ over the raw bytes of the
// file's internal objects, so that damaged files can be parsed (and fuzzed) safely.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quindle::help::engine {

// The file's own description, from its /#SYSTEM object.
struct ChmSystemInfo {
    std::string contentsFile;  // the .hhc
    std::string indexFile;     // the .hhk
    std::string defaultTopic;
    std::string title;
};

ChmSystemInfo ParseSystemInfo(std::string_view system);

// Whether the compression parameters (::DataSpace/Storage/MSCompressed/ControlData) are
// ones the decompressor can work with. chmlib does not check the window size and crashes
// on a damaged one, so a file is refused before anything compressed is read.
bool CompressionParametersUsable(std::string_view controlData);

// Context numbers and the topic paths they map to, from /#IVB and /#STRINGS. Entries
// whose string lies outside /#STRINGS are left out.
std::map<uint32_t, std::string> ParseContextMap(std::string_view ivb, std::string_view strings);

// A topic as the file's tables write it ("other.chm::/sub/page.htm", "./page.htm#part")
// as a path inside the file: what follows the last "::", without leading "./",
// beginning with '/'.
std::string TopicPathOf(std::string_view reference);

// The topic of the file that a mapped path names: the longest topic path that the mapped
// path ends with, compared without case. Some compilers put the folder of the project in
// front of the topic ("/build/help/index.htm" for "/index.htm"). A fragment ("#part")
// is kept. Empty when no topic matches.
std::string ResolveMappedTopic(std::string_view mapped, const std::vector<std::string>& topics);

}  // namespace quindle::help::engine
