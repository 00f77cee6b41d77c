// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/record_json.h"

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace quindle {
namespace {

// A record nests five deep at most: record, direction, samples, probes, one probe.
constexpr size_t kDeepest = 6;

// Builds the object from the parser's events, leaving out what is not wanted, and gives
// up at the first sign that the line is no record: a value other than an object, or a
// nesting deeper than a record's (a corrupt line of brackets must not build a tower).
class RecordBuilder {
  public:
    RecordBuilder(RecordJson& root, bool withSamples) : root_(root), withSamples_(withSamples) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(int64_t value) { return Put(value); }
    bool number_unsigned(uint64_t value) { return Put(value); }
    bool number_float(double value, const std::string& /*text*/) { return Put(value); }
    bool string(std::string& value) { return Put(std::move(value)); }
    bool binary(RecordJson::binary_t& /*value*/) { return false; }
    bool start_object(size_t /*count*/) { return Open(RecordJson::object()); }
    bool start_array(size_t /*count*/) { return Open(RecordJson::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name) {
        if (skipping_ > 0) {
            return true;
        }
        // The record is the one open object at depth 1; its directions are at depth 2.
        skipNext_ = !withSamples_ && open_.size() == 2 && name == "samples";
        key_ = std::move(name);
        return true;
    }

    template <typename Exception>
    bool parse_error(size_t /*position*/, const std::string& /*token*/,
                     const Exception& /*error*/) {
        return false;
    }

  private:
    bool Skips() { return skipping_ > 0 || std::exchange(skipNext_, false); }

    bool Put(RecordJson value) {
        if (Skips()) {
            return true;
        }
        if (open_.empty()) {
            return false;  // a line of a bare value
        }
        Slot() = std::move(value);
        return true;
    }

    bool Open(RecordJson container) {
        if (++depth_ > kDeepest) {
            return false;
        }
        if (Skips()) {
            ++skipping_;
            return true;
        }
        if (open_.empty()) {
            if (!container.is_object()) {
                return false;
            }
            root_ = std::move(container);
            open_.push_back(&root_);
            return true;
        }
        RecordJson& slot = Slot();
        slot = std::move(container);
        open_.push_back(&slot);
        return true;
    }

    bool Close() {
        --depth_;
        if (skipping_ > 0) {
            --skipping_;
        } else {
            open_.pop_back();
        }
        return true;
    }

    // Where the next value goes: under the last key in an object, at the end of an array.
    // The containers above it do not grow while it is open, so the pointers hold.
    RecordJson& Slot() {
        RecordJson& container = *open_.back();
        if (container.is_array()) {
            container.push_back(nullptr);
            return container.back();
        }
        return container[key_];
    }

    RecordJson& root_;
    bool withSamples_ = false;
    std::vector<RecordJson*> open_;
    std::string key_;
    size_t depth_ = 0;
    size_t skipping_ = 0;  // the containers open inside a value left out
    bool skipNext_ = false;
};

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

size_t SkipBlanks(std::string_view text, size_t at) {
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    return at;
}

// A byte no JSON text holds raw: a control character other than a blank.
bool IsForbidden(char c) {
    return static_cast<unsigned char>(c) < 0x20 && !IsBlank(c);
}

// The position after the string whose opening quote is at `at`; npos when it does not
// end, or holds a byte the parser would refuse.
size_t AfterString(std::string_view text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '"') {
            return i + 1;
        }
        if (text[i] == '\\') {
            ++i;
        } else if (IsForbidden(text[i])) {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

// What a byte is to the scan of a value's brackets.
enum class Byte : uint8_t { Plain, Quote, Open, Close, Forbidden };

constexpr std::array<Byte, 256> kBytes = [] {
    std::array<Byte, 256> bytes{};
    for (size_t c = 0; c < 0x20; ++c) {
        bytes[c] = IsBlank(static_cast<char>(c)) ? Byte::Plain : Byte::Forbidden;
    }
    bytes['"'] = Byte::Quote;
    bytes['{'] = bytes['['] = Byte::Open;
    bytes['}'] = bytes[']'] = Byte::Close;
    return bytes;
}();

// The position after the value starting at `at`, by its strings and brackets alone;
// npos when it does not end or holds a byte the parser would refuse.
size_t AfterValue(std::string_view text, size_t at) {
    if (text[at] == '"') {
        return AfterString(text, at);
    }
    if (text[at] != '{' && text[at] != '[') {
        size_t end = at;  // a number, true, false or null: up to what follows it
        while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
               !IsBlank(text[end])) {
            if (IsForbidden(text[end])) {
                return std::string_view::npos;
            }
            ++end;
        }
        return end;
    }
    size_t depth = 0;
    for (size_t i = at; i < text.size(); ++i) {
        switch (kBytes[static_cast<unsigned char>(text[i])]) {
            case Byte::Plain:
                break;
            case Byte::Quote:
                i = AfterString(text, i);
                if (i == std::string_view::npos) {
                    return i;
                }
                --i;
                break;
            case Byte::Open:
                ++depth;
                break;
            case Byte::Close:
                if (--depth == 0) {
                    return i + 1;
                }
                break;
            case Byte::Forbidden:
                return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

// Where a member "samples": value of an object two deep (a direction) lies, with the
// comma that parts it from its neighbour: [first, last). The line before kept is cut
// out already, a comma there with it. Nothing when the key at `at` is not that member
// or its value does not end.
std::optional<std::pair<size_t, size_t>> SamplesMember(std::string_view line, size_t at,
                                                       size_t kept) {
    constexpr std::string_view kKey = "\"samples\"";
    if (line.substr(at, kKey.size()) != kKey) {
        return std::nullopt;
    }
    const size_t colon = SkipBlanks(line, at + kKey.size());
    if (colon >= line.size() || line[colon] != ':') {
        return std::nullopt;  // a text "samples", not the key
    }
    const size_t value = SkipBlanks(line, colon + 1);
    size_t last = value < line.size() ? AfterValue(line, value) : std::string_view::npos;
    if (last == std::string_view::npos) {
        return std::nullopt;
    }
    size_t first = at;
    while (first > kept && IsBlank(line[first - 1])) {
        --first;
    }
    if (first > kept && line[first - 1] == ',') {
        --first;  // the comma before it
    } else {
        const size_t next = SkipBlanks(line, last);
        if (next < line.size() && line[next] == ',') {
            last = next + 1;  // the first member: the comma after it
        }
    }
    return std::pair{first, last};
}

// The line with its directions' samples cut out by following strings and brackets,
// without parsing them: most of a line's length is its samples, and most of a
// parse's time their numbers. A member that is not plainly cut out (its value does not
// end, or holds a byte no JSON text has) is left for the parser to judge.
std::string_view WithoutSamples(std::string_view line, std::string& cut) {
    size_t depth = 0;
    size_t kept = 0;  // the line up to here is in cut
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (depth == 2) {
                if (const auto member = SamplesMember(line, i, kept)) {
                    cut += line.substr(kept, member->first - kept);
                    kept = member->second;
                    i = member->second - 1;
                    continue;
                }
            }
            const size_t after = AfterString(line, i);
            if (after == std::string_view::npos) {
                break;
            }
            i = after - 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    if (kept == 0) {
        return line;
    }
    cut += line.substr(kept);
    return cut;
}

}  // namespace

std::optional<RecordJson> ParseRecordJson(std::string_view line, bool withSamples) {
    try {
        std::string cut;
        const std::string_view text = withSamples ? line : WithoutSamples(line, cut);
        RecordJson root;
        RecordBuilder builder(root, withSamples);
        if (!RecordJson::sax_parse(text.begin(), text.end(), &builder)) {
            return std::nullopt;
        }
        return root;
    } catch (const std::exception&) {
        return std::nullopt;  // out of memory for one line: the others may still be read
    }
}

}  // namespace quindle
