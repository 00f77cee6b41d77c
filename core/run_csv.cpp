// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/run_csv.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "core/record_json.h"
#include "core/run_record.h"

namespace quindle {
namespace {

struct CsvColumns {
    std::vector<std::string> names;
    std::vector<std::string> fields;
};

std::string Joined(const std::string& name, const std::string& key) {
    return name.empty() ? key : name + "_" + key;
}

// The connections' figures: one column each, the values apart by spaces, so the
// columns are the same however many connections a run had.
void FlattenList(const RecordJson& list, const std::string& name, CsvColumns& columns) {
    for (const char* key : {"bytes", "milliseconds", "protocol", "local_port"}) {
        std::string joined;
        for (const RecordJson& item : list) {
            const auto figure = item.is_object() ? item.find(key) : item.end();
            std::string field;
            if (figure != item.end() && figure->is_string()) {
                field = figure->get<std::string>();
            } else if (figure != item.end() && !figure->is_null()) {
                field = figure->dump();
            }
            joined += (joined.empty() ? "" : " ") + field;
        }
        columns.names.push_back(Joined(name, key));
        columns.fields.push_back(std::move(joined));
    }
}

// The JSON object's leaves as CSV fields: texts as they are, numbers as JSON writes
// them, true/false, and an empty field for null.
void Flatten(const RecordJson& value, const std::string& name, CsvColumns& columns) {
    if (value.is_array()) {
        FlattenList(value, name, columns);
        return;
    }
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            Flatten(item, Joined(name, key), columns);
        }
        return;
    }
    columns.names.push_back(name);
    if (value.is_string()) {
        columns.fields.push_back(value.get<std::string>());
    } else if (value.is_null()) {
        columns.fields.emplace_back();
    } else {
        columns.fields.push_back(value.dump());
    }
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string CsvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string CsvLineOf(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : ",") + CsvField(fields[i]);
    }
    return line + "\r\n";
}

// The columns are those of this version's record of an empty run.
const std::vector<std::string>& HeaderNames() {
    static const std::vector<std::string> names = [] {
        CsvColumns columns;
        Flatten(ParseRecordJson(JsonLine(RunRecord{}), false).value_or(RecordJson()), "", columns);
        return columns.names;
    }();
    return names;
}

// The fields in the header's order; a line of this version has them so already.
std::vector<std::string> InHeaderOrder(CsvColumns columns) {
    const std::vector<std::string>& header = HeaderNames();
    if (columns.names == header) {
        return std::move(columns.fields);
    }
    std::unordered_map<std::string, std::string> byName;
    for (size_t i = 0; i < columns.names.size(); ++i) {
        byName.emplace(std::move(columns.names[i]), std::move(columns.fields[i]));
    }
    std::vector<std::string> fields;
    for (const std::string& name : header) {
        const auto found = byName.find(name);
        fields.push_back(found != byName.end() ? std::move(found->second) : std::string());
    }
    return fields;
}

}  // namespace

std::string RunCsvHeader() {
    return CsvLineOf(HeaderNames());
}

std::optional<std::string> RunCsvRecord(std::string_view jsonLine) {
    const std::optional<RecordJson> record = ParseRecordJson(jsonLine, false);
    if (!record) {
        return std::nullopt;
    }
    CsvColumns columns;
    Flatten(*record, "", columns);
    return CsvLineOf(InHeaderOrder(std::move(columns)));
}

}  // namespace quindle
