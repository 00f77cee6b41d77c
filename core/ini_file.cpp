// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/ini_file.h"

#include "base/ascii_text.h"

namespace quindle {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The name of a section header line, or nothing when the line is no header.
std::optional<std::string_view> HeaderName(std::string_view trimmed) {
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    const size_t close = trimmed.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(trimmed.substr(1, close - 1));
}

// Old DOS files may mix endings; new lines follow whichever ending most lines use.
bool MostLinesEndInCrLf(std::string_view text) {
    size_t crlf = 0;
    size_t lf = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++(i > 0 && text[i - 1] == '\r' ? crlf : lf);
        }
    }
    return crlf > lf;
}

}  // namespace

IniFile::IniFile(std::string text) : text_(std::move(text)) {
    if (text_.starts_with(kByteOrderMark)) {
        start_ = kByteOrderMark.size();
    }
    // A new file gets LF, the ending every Linux tool expects; readers take both.
    crlf_ = MostLinesEndInCrLf(text_);
}

std::string_view IniFile::Newline() const {
    return crlf_ ? "\r\n" : "\n";
}

IniFile::Line IniFile::LineAt(size_t pos) const {
    const size_t newline = text_.find('\n', pos);
    Line line;
    line.begin = pos;
    line.end = newline == std::string::npos ? text_.size() : newline;
    line.next = newline == std::string::npos ? text_.size() : newline + 1;
    // Only CR before LF is a line ending; a lone CR at the very end is content, so a
    // line added after it cannot run on into that last line.
    if (newline != std::string::npos && line.end > line.begin && text_[line.end - 1] == '\r') {
        --line.end;
    }
    return line;
}

// Where the name of a key line ends (its '='), or npos when the line holds no key.
size_t IniFile::KeyEquals(std::string_view content) {
    const std::string_view trimmed = Trim(content);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' ||
        trimmed.front() == '[') {
        return std::string_view::npos;
    }
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos || Trim(content.substr(0, equals)).empty()) {
        return std::string_view::npos;
    }
    return equals;
}

IniFile::SectionSpan IniFile::Locate(std::string_view section, std::string_view key) const {
    const std::string_view text = text_;
    SectionSpan span;
    bool inSection = false;
    bool inFirstBlock = false;
    for (size_t pos = start_; pos < text.size();) {
        const Line line = LineAt(pos);
        pos = line.next;
        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        if (const auto header = HeaderName(Trim(content))) {
            inSection = EqualsIgnoringAsciiCase(*header, section);
            inFirstBlock = inSection && !span.last;
            if (inFirstBlock) {
                span.last = line;
            }
            continue;
        }
        const size_t equals = inSection ? KeyEquals(content) : std::string_view::npos;
        if (equals == std::string_view::npos) {
            continue;
        }
        if (EqualsIgnoringAsciiCase(Trim(content.substr(0, equals)), key)) {
            const size_t value = content.find_first_not_of(kBlanks, equals + 1);
            span.key =
                KeyLine{line, value == std::string_view::npos ? line.end : line.begin + value};
            return span;
        }
        if (inFirstBlock) {
            span.last = line;
        }
    }
    return span;
}

std::string_view IniFile::ValueOf(const KeyLine& keyLine) const {
    const std::string_view text = text_;
    return Trim(text.substr(keyLine.valueBegin, keyLine.line.end - keyLine.valueBegin));
}

std::optional<std::string_view> IniFile::Find(std::string_view section,
                                              std::string_view key) const& {
    const SectionSpan span = Locate(section, key);
    if (!span.key) {
        return std::nullopt;
    }
    return ValueOf(*span.key);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    value = value.substr(0, value.find_first_of("\r\n"));
    const SectionSpan span = Locate(section, key);
    if (span.key) {
        const Line& line = span.key->line;
        text_.replace(span.key->valueBegin, line.end - span.key->valueBegin, value);
        return;
    }
    std::string keyLine = std::string(key) + "=" + std::string(value);
    if (span.last) {
        InsertLineAfter(*span.last, keyLine);
        return;
    }
    AppendLine("[" + std::string(section) + "]");
    AppendLine(keyLine);
}

void IniFile::InsertLineAfter(const Line& line, std::string_view content) {
    if (line.next == line.end) {  // the last line, without an ending
        AppendLine(content);
        return;
    }
    text_.insert(line.next, std::string(content) + std::string(Newline()));
}

// A line we add always ends with a line break; the line before it gets one if the
// file ended without.
void IniFile::AppendLine(std::string_view content) {
    if (text_.size() > start_ && text_.back() != '\n') {
        text_ += Newline();
    }
    text_ += content;
    text_ += Newline();
}

}  // namespace quindle
