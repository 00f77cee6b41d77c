// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/history_line.h"

#include <chrono>
#include <concepts>
#include <string>
#include <utility>
#include <vector>

#include "core/record_json.h"
#include "core/url_text.h"

namespace quindle {
namespace {

// The digits at text[at, at + count), or nothing when any is not one.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    int number = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// The offset from UTC in seconds of the text after the time: Z, +hh:mm or -hh:mm.
std::optional<int> OffsetSeconds(std::string_view zone) {
    if (zone == "Z" || zone == "z") {
        return 0;
    }
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') {
        return std::nullopt;
    }
    const std::optional<int> hours = Digits(zone, 1, 2);
    const std::optional<int> minutes = Digits(zone, 4, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59) {
        return std::nullopt;
    }
    const int seconds = (*hours * 60 + *minutes) * 60;
    return zone[0] == '-' ? -seconds : seconds;
}

// Bool, text (null is empty), numbers and integers in their type's range, and
// optionals of them (null is nothing); false for a value of another type.
bool Take(const RecordJson& value, bool& out) {
    if (!value.is_boolean()) {
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool Take(const RecordJson& value, std::string& out) {
    if (value.is_null()) {
        out.clear();
        return true;
    }
    if (!value.is_string()) {
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool Take(const RecordJson& value, double& out) {
    if (!value.is_number()) {
        return false;
    }
    out = value.get<double>();
    return true;
}

template <std::integral Integer>
requires(!std::same_as<Integer, bool>) bool Take(const RecordJson& value, Integer& out) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        out = static_cast<Integer>(number);
        return std::in_range<Integer>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        out = static_cast<Integer>(number);
        return std::in_range<Integer>(number);
    }
    return false;
}

template <typename Figure>
bool Take(const RecordJson& value, std::optional<Figure>& out) {
    out.reset();
    if (value.is_null()) {
        return true;
    }
    Figure figure{};
    if (!Take(value, figure)) {
        return false;
    }
    out = figure;
    return true;
}

// The figures of one object of the record, each read by the type of its field. A key
// left out keeps the field's default (older records lack newer keys); a value of the
// wrong type makes the whole line no record, through the flag all readers share.
class Fields {
  public:
    Fields(const RecordJson* value, bool& ok) : value_(value), ok_(ok) {}

    Fields Inner(const char* key) const { return Fields(Find(key), ok_); }

    template <typename Field>
    void Read(const char* key, Field& field) const {
        if (const RecordJson* value = Find(key)) {
            ok_ = Take(*value, field) && ok_;
        }
    }

    // The value itself, as an item of a list.
    template <typename Field>
    void Get(Field& field) const {
        if (value_ != nullptr) {
            ok_ = Take(*value_, field) && ok_;
        }
    }

    template <typename Item, typename ReadItem>
    std::vector<Item> List(const char* key, ReadItem readItem) const {
        std::vector<Item> items;
        const RecordJson* list = Find(key);
        if (list == nullptr) {
            return items;
        }
        if (!list->is_array()) {
            ok_ = false;
            return items;
        }
        items.reserve(list->size());
        for (const RecordJson& item : *list) {
            items.push_back(readItem(Fields(&item, ok_)));
        }
        return items;
    }

  private:
    // The value under key; nothing when it is left out, or this object is (or is null).
    const RecordJson* Find(const char* key) const {
        if (value_ == nullptr || value_->is_null()) {
            return nullptr;
        }
        if (!value_->is_object()) {
            ok_ = false;
            return nullptr;
        }
        const auto found = value_->find(key);
        return found != value_->end() ? &*found : nullptr;
    }

    const RecordJson* value_;
    bool& ok_;
};

void ReadLatency(const Fields& latency, HistoryDirection& direction) {
    const Fields idle = latency.Inner("idle");
    idle.Read("median_ms", direction.idleMedianMs);
    idle.Read("minimum_ms", direction.idleMinimumMs);
    idle.Read("jitter_ms", direction.idleJitterMs);
    idle.Read("lost_share", direction.idleLostShare);
    const Fields loaded = latency.Inner("loaded");
    loaded.Read("median_ms", direction.loadedMedianMs);
    loaded.Read("increase_ms", direction.latencyIncreaseMs);
    loaded.Read("rpm", direction.rpm);
    loaded.Read("grade", direction.grade);
    loaded.Read("smoothed_rtt_ms", direction.smoothedRttMs);
    loaded.Read("retransmits", direction.retransmits);
}

// {"interval_ms": 100, "kbps": [...], "probes": [{"at_ms": 12.5, "ms": 20.1}, ...]}
bool ReadSamples(const Fields& samples, HistoryDirection& direction) {
    samples.Read("interval_ms", direction.rate.intervalMs);
    direction.rate.kbps = samples.List<uint64_t>("kbps", [](const Fields& item) {
        uint64_t kbps = 0;
        item.Get(kbps);
        return kbps;
    });
    direction.probes = samples.List<ProbeSample>("probes", [](const Fields& item) {
        ProbeSample probe;
        item.Read("at_ms", probe.atMs);
        item.Read("ms", probe.ms);
        return probe;
    });
    // Rates over intervals of no time cannot be drawn; an empty series may say 0.
    return direction.rate.kbps.empty() || direction.rate.intervalMs > 0;
}

bool ReadDirection(const Fields& fields, const char* replyKey, bool withSamples,
                   HistoryDirection& direction) {
    fields.Read("performed", direction.performed);
    fields.Read("bytes", direction.bytes);
    fields.Read("milliseconds", direction.milliseconds);
    fields.Read("kbps", direction.kbps);
    fields.Read("KBps", direction.KBps);
    fields.Read("complete", direction.complete);
    fields.Read("ended_by", direction.endedBy);
    fields.Read("message", direction.message);
    fields.Read("cause", direction.cause);  // absent from the records of earlier versions
    fields.Read("later_message", direction.laterMessage);  // as is this
    fields.Read("connect_seconds", direction.connectSeconds);
    fields.Read(replyKey, direction.replySeconds);
    fields.Read("peer_ip", direction.peerIp);
    fields.Read("local_ip", direction.localIp);
    direction.connections = fields.List<ConnectionPart>("per_connection", [](const Fields& item) {
        ConnectionPart part;
        item.Read("bytes", part.bytes);
        item.Read("milliseconds", part.milliseconds);
        item.Read("protocol", part.protocol);
        item.Read("local_port", part.localPort);
        return part;
    });
    fields.Read("steady_kbps", direction.steadyKbps);
    ReadLatency(fields.Inner("latency"), direction);
    return !withSamples || ReadSamples(fields.Inner("samples"), direction);
}

// The upload's address, or the FTP settings' as one.
std::string UploadTarget(const Fields& upload) {
    std::string url;
    upload.Read("url", url);
    if (!url.empty()) {
        return url;
    }
    std::string host;
    int64_t port = 0;
    std::string folder;
    upload.Read("host", host);
    upload.Read("port", port);
    upload.Read("folder", folder);
    return "ftp://" + HostInUrl(host) + ":" + std::to_string(port) + "/" + folder;
}

bool IsObjectAt(const RecordJson& record, const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_object();
}

std::optional<HistoryRun> RunOf(const RecordJson& record, bool withSamples) {
    if (!IsObjectAt(record, "download") || !IsObjectAt(record, "upload")) {
        return std::nullopt;
    }
    bool ok = true;
    const Fields fields(&record, ok);
    HistoryRun run;
    fields.Read("time", run.timeText);
    const std::optional<int64_t> startedAt = EpochOfIsoTime(run.timeText);
    if (!startedAt) {
        return std::nullopt;
    }
    run.startedAt = *startedAt;
    fields.Read("version", run.version);
    fields.Read("stopped", run.stopped);
    const Fields download = fields.Inner("download");
    const Fields upload = fields.Inner("upload");
    if (!ReadDirection(download, "first_byte_seconds", withSamples, run.download) ||
        !ReadDirection(upload, "login_reply_seconds", withSamples, run.upload)) {
        return std::nullopt;
    }
    download.Read("url", run.download.target);
    run.upload.target = UploadTarget(upload);
    if (!ok) {
        return std::nullopt;
    }
    return run;
}

}  // namespace

std::optional<int64_t> EpochOfIsoTime(std::string_view text) {
    // 2026-12-24T13:05:00 and the offset.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const std::optional<int> year = Digits(text, 0, 4);
    const std::optional<int> month = Digits(text, 5, 2);
    const std::optional<int> day = Digits(text, 8, 2);
    const std::optional<int> hour = Digits(text, 11, 2);
    const std::optional<int> minute = Digits(text, 14, 2);
    const std::optional<int> second = Digits(text, 17, 2);
    const std::optional<int> offset = OffsetSeconds(text.substr(19));
    if (!year || !month || !day || !hour || !minute || !second || !offset || *hour > 23 ||
        *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    const int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    return days * 86400 + (*hour * 60 + *minute) * 60 + *second - *offset;
}

std::optional<HistoryRun> RunOfLine(std::string_view line, bool withSamples) {
    try {
        const std::optional<RecordJson> record = ParseRecordJson(line, withSamples);
        return record ? RunOf(*record, withSamples) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;  // out of memory for this one line
    }
}

std::optional<HistoryRun> ParseHistoryLine(const std::string& line, bool withSamples) {
    return RunOfLine(line, withSamples);
}

}  // namespace quindle
