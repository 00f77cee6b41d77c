// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quindle {

// The text of an INI file, kept byte for byte. Lookups scan the text, and a change
// splices only the bytes of its own line, so every other line (its line ending
// included) is written back exactly as it was read.
//
// Rules of the format as read here:
// - "[name]" starts a section; text after the closing bracket is ignored.
// - "key=value" is a value; spaces and tabs around the name and the value are ignored.
// - Section and key names match without regard to ASCII case.
// - A name can occur more than once: a section's keys are those under every header of
//   that name, and the first occurrence of a key wins (what a reader scanning from the
//   top sees first). Changes go to that first occurrence, new keys to the first header.
// - Lines before the first header, lines starting with ';' or '#', and lines without
//   '=' belong to no key. A UTF-8 byte-order mark at the start is skipped.
// - Lines end in LF or CRLF; the last line may have no ending.
class IniFile {
  public:
    explicit IniFile(std::string text = {});

    // The value of the first occurrence of key in section, without surrounding blanks.
    // It points into this object, so a temporary cannot be asked.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const&;
    std::optional<std::string_view> Find(std::string_view, std::string_view) const&& = delete;

    // Replaces the value of the key's line; otherwise adds "key=value" after the last
    // key of the section, or the section with the key at the end of the text. A value
    // is one line: it is cut at its first line break so it cannot add lines of its own.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    const std::string& Text() const { return text_; }

  private:
    struct Line {
        size_t begin = 0;  // first byte of the content
        size_t end = 0;    // one past the content, where the line ending starts
        size_t next = 0;   // one past the line ending
    };
    struct KeyLine {
        Line line;
        size_t valueBegin = 0;
    };
    struct SectionSpan {
        std::optional<KeyLine> key;  // first occurrence of the key
        std::optional<Line> last;    // last key line (or the header) of the first block
    };

    Line LineAt(size_t pos) const;
    static size_t KeyEquals(std::string_view content);
    SectionSpan Locate(std::string_view section, std::string_view key) const;
    std::string_view ValueOf(const KeyLine& keyLine) const;
    void InsertLineAfter(const Line& line, std::string_view content);
    void AppendLine(std::string_view content);
    std::string_view Newline() const;

    std::string text_;
    size_t start_ = 0;  // after the byte-order mark, if any
    bool crlf_ = false;
};

}  // namespace quindle
