// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/run_record.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/program_paths.h"
#include "core/append_file.h"
#include "core/samples.h"
#include "core/upload_address.h"
#include "core/url_text.h"

namespace quindle {

std::vector<ConnectionShare> SharesOf(const DirectionOutcome& outcome) {
    std::vector<ConnectionShare> shares = outcome.report.shares;
    if (shares.empty() && outcome.performed) {
        const ConnectionFigures& connection = outcome.report.connection;
        shares.push_back({outcome.report.bytes, outcome.report.microseconds, connection.protocol,
                          connection.localPort});
    }
    return shares;
}

std::optional<uint32_t> SteadyKbpsOf(const TransferReport& report) {
    if (report.steadyMicroseconds == 0) {
        return std::nullopt;
    }
    return ComputeRates(report.steadyBytes, report.steadyMicroseconds).kbps;
}

namespace {

using Json = nlohmann::ordered_json;

std::string IsoTime(int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string iso = text;
    // strftime's offset is +hhmm; ISO 8601's extended form wants +hh:mm.
    if (iso.size() < 5) {
        return iso;
    }
    const size_t minutes = iso.size() - 2;
    return iso.substr(0, minutes) + ":" + iso.substr(minutes);
}

Json Figure(const std::optional<double>& seconds) {
    return seconds ? Json(*seconds) : Json(nullptr);
}

Json TextOrNull(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

Json EndedByName(const DirectionOutcome& outcome) {
    if (!outcome.performed) {
        return nullptr;
    }
    switch (outcome.report.endedBy) {
        case EndedBy::Size:
            return "size";
        case EndedBy::EndOfFile:
            return "end_of_file";
        case EndedBy::TimeLimit:
            return "time_limit";
        case EndedBy::Stop:
            return "stop";
        case EndedBy::Failure:
            break;
    }
    return "failure";
}

double Milliseconds(const TransferReport& report) {
    return static_cast<double>(report.microseconds) / 1000.0;
}

// Each connection's bytes, milliseconds, protocol and our end's port.
Json PerConnection(const DirectionOutcome& outcome) {
    Json list = Json::array();
    for (const ConnectionShare& share : SharesOf(outcome)) {
        list.push_back({{"bytes", share.bytes},
                        {"milliseconds", static_cast<double>(share.microseconds) / 1000.0},
                        {"protocol", TextOrNull(share.protocol)},
                        {"local_port", share.localPort ? Json(share.localPort) : Json(nullptr)}});
    }
    return list;
}

Json SteadyKbps(const TransferReport& report) {
    const std::optional<uint32_t> kbps = SteadyKbpsOf(report);
    return kbps ? Json(*kbps) : Json(nullptr);
}

Json Maybe(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The latency figures, every key present (null where not measured), so that the CSV
// columns are the same for every run.
Json LatencyOf(const DirectionOutcome& outcome) {
    const std::optional<IdleLatency>& idle = outcome.idle;
    const std::optional<LoadedLatency>& loaded = outcome.loaded;
    const auto of = [](const auto& figures, auto field) {
        return figures ? Json((*figures).*field) : Json(nullptr);
    };
    const auto maybe = [](const auto& figures, auto field) {
        return figures ? Maybe((*figures).*field) : Json(nullptr);
    };
    Json atRest;
    atRest["probes"] = of(idle, &IdleLatency::sent);
    atRest["answered"] = of(idle, &IdleLatency::answered);
    atRest["minimum_ms"] = maybe(idle, &IdleLatency::minimumMs);
    atRest["median_ms"] = maybe(idle, &IdleLatency::medianMs);
    atRest["jitter_ms"] = maybe(idle, &IdleLatency::jitterMs);
    atRest["lost_share"] = idle ? Json(idle->LostShare()) : Json(nullptr);
    Json underLoad;
    underLoad["probes"] = of(loaded, &LoadedLatency::sent);
    underLoad["answered"] = of(loaded, &LoadedLatency::answered);
    underLoad["median_ms"] = maybe(loaded, &LoadedLatency::medianMs);
    underLoad["increase_ms"] = maybe(loaded, &LoadedLatency::increaseMs);
    underLoad["rpm"] = maybe(loaded, &LoadedLatency::rpm);
    underLoad["grade"] = loaded ? TextOrNull(loaded->grade) : Json(nullptr);
    underLoad["smoothed_rtt_ms"] = loaded ? Maybe(loaded->smoothedRttMs) : Json(nullptr);
    underLoad["retransmits"] =
        loaded && loaded->retransmits ? Json(*loaded->retransmits) : Json(nullptr);
    return {{"idle", std::move(atRest)}, {"loaded", std::move(underLoad)}};
}

// At most this many probes go into a record; the summary is of them all.
constexpr size_t kRecordedProbes = 600;

// Each probe's time and answer; past kRecordedProbes, every other one, every fourth,
// and so on, so a long run's record stays small.
std::vector<ProbeSample> RecordedProbes(const LoadSamples& load) {
    const size_t count = std::min(load.probes.size(), load.sentAtMs.size());
    size_t stride = 1;
    while ((count + stride - 1) / stride > kRecordedProbes) {
        stride *= 2;
    }
    std::vector<ProbeSample> probes;
    for (size_t i = 0; i < count; i += stride) {
        probes.push_back({load.sentAtMs[i], load.probes[i]});
    }
    return probes;
}

Json SamplesOf(const TransferReport& report) {
    Json probes = Json::array();
    for (const ProbeSample& probe : RecordedProbes(report.load)) {
        probes.push_back({{"at_ms", probe.atMs}, {"ms", Maybe(probe.ms)}});
    }
    return {{"interval_ms", report.rate.intervalMs},
            {"kbps", report.rate.kbps},
            {"probes", std::move(probes)}};
}

// The fields both directions share, in the order the formats give them.
void AddOutcome(Json& object, const DirectionOutcome& outcome, const char* replyName) {
    object["bytes"] = outcome.report.bytes;
    object["milliseconds"] = Milliseconds(outcome.report);
    object["kbps"] = outcome.rates.kbps;
    object["KBps"] = outcome.rates.KBps;
    object["complete"] = outcome.performed && outcome.report.complete;
    object["ended_by"] = EndedByName(outcome);
    object["message"] = TextOrNull(outcome.message.English());
    object["cause"] = TextOrNull(outcome.cause.English());
    object["later_message"] = TextOrNull(outcome.laterMessage.English());
    object["connect_seconds"] = Figure(outcome.report.connection.connectSeconds);
    object[replyName] = Figure(outcome.report.connection.replySeconds);
    object["peer_ip"] = TextOrNull(outcome.report.connection.peerAddress);
    object["local_ip"] = TextOrNull(outcome.report.connection.localAddress);
    Json shares = PerConnection(outcome);
    object["connections"] = shares.size();
    object["per_connection"] = std::move(shares);
    object["steady_kbps"] = SteadyKbps(outcome.report);
    object["latency"] = LatencyOf(outcome);
    object["samples"] = SamplesOf(outcome.report);
}

Json ObjectOf(const RunRecord& record) {
    Json download;
    download["performed"] = record.outcome.download.performed;
    download["url"] = record.downloadUrl;
    AddOutcome(download, record.outcome.download, "first_byte_seconds");
    Json upload;
    upload["performed"] = record.outcome.upload.performed;
    upload["url"] = record.uploadUrl;
    upload["host"] = record.ftpHost;
    upload["port"] = record.ftpPort;
    upload["folder"] = record.ftpFolder;
    upload["user"] = record.ftpUser;
    AddOutcome(upload, record.outcome.upload, "login_reply_seconds");
    Json object;
    object["time"] = record.startedAtText;
    object["version"] = record.version;
    object["stopped"] = record.outcome.cancelled;
    object["download"] = std::move(download);
    object["upload"] = std::move(upload);
    return object;
}

}  // namespace

RunRecord RecordOf(const RunOutcome& outcome, int64_t startedAt, const std::string& version) {
    RunRecord record;
    record.startedAt = startedAt;
    record.startedAtText = IsoTime(startedAt);
    record.version = version;
    const TestSettingsRecord& ran = outcome.settings;
    record.downloadUrl = WithoutPassword(ran.DownloadFileURL);
    record.ftpHost = ran.FTPHost;
    record.ftpPort = static_cast<uint16_t>(ran.FTPPort);  // the port connected to
    record.ftpFolder = ran.FTPDir;
    record.ftpUser = ran.FTPUser;
    if (!ran.UploadURL.empty()) {
        record.uploadUrl = WithoutUserPart(ran.UploadURL);
        const std::optional<UploadAddress> address = ParseUploadAddress(ran.UploadURL);
        record.ftpHost = address ? address->host : HostOf(ran.UploadURL);
        record.ftpPort = address ? address->port : 0;
        record.ftpFolder = address ? address->folder : std::string();
    }
    record.outcome = outcome;
    return record;
}

std::string JsonLine(const RunRecord& record) {
    // Bytes that are not UTF-8 (a setting from an 8-bit file) are replaced, not fatal.
    return ObjectOf(record).dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool AppendToHistory(const FilePlaces& files, const RunRecord& record) {
    if (!record.outcome.settings.History) {
        return true;
    }
    if (!files.besideProgram) {
        MakePrivateFoldersFor(files.historyFile);  // a failure shows as the append's own
    }
    return AppendWhole(files.historyFile, JsonLine(record));
}

}  // namespace quindle
