// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/abandoned_upload.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/agent_name.h"
#include "core/measure_messages.h"
#include "core/transfer.h"

namespace quindle {

namespace {

// The files being stored, by the note that stands for each: a test over several
// connections stores several at once.
std::vector<std::pair<const OpenRemoteFileNote*, OpenRemoteFile>> noted;

}  // namespace

OpenRemoteFileNote::OpenRemoteFileNote(const OpenRemoteFile& file) {
    noted.emplace_back(this, file);
}

OpenRemoteFileNote::~OpenRemoteFileNote() {
    std::erase_if(noted, [this](const auto& entry) { return entry.first == this; });
}

namespace {

// Within the closing allowance from start, counted for all of them together.
void DeleteOne(InternetClient& client, TickCounter& clock, uint32_t start,
               const OpenRemoteFile& file) {
    auto session = client.OpenSession(kAgentName, [&] {
        return TicksBetween(start, clock.Now()) <= TransferMeter::kClosingAllowanceMs;
    });
    if (!session) {
        return;
    }
    auto connection = session->ConnectStore(file.login);
    if (!connection) {
        return;
    }
    // The same change of directory as the store made, so the delete lands where
    // the store did even when the change failed.
    if (!file.directory.empty()) {
        connection->SetCurrentDirectory(file.directory);
    }
    connection->DeleteFile(file.name);
}

}  // namespace

bool DeleteAbandonedUpload(InternetClient& client, TickCounter& clock) {
    if (noted.empty()) {
        return false;
    }
    const uint32_t start = clock.Now();
    for (const auto& [note, file] : std::exchange(noted, {})) {
        DeleteOne(client, clock, start, file);
    }
    return true;
}

}  // namespace quindle
