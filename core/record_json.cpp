// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/record_json.h"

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

}  // namespace

std::optional<RecordJson> ParseRecordJson(std::string_view line, bool withSamples) {
    try {
        RecordJson root;
        RecordBuilder builder(root, withSamples);
        if (!RecordJson::sax_parse(line.begin(), line.end(), &builder)) {
            return std::nullopt;
        }
        return root;
    } catch (const std::exception&) {
        return std::nullopt;  // out of memory for one line: the others may still be read
    }
}

}  // namespace quindle
