// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/abandoned_upload.h"

#include <optional>

#include "base/agent_name.h"
#include "core/measure_messages.h"
#include "core/transfer.h"

namespace quindle {

namespace {

std::optional<OpenRemoteFile> noted;

}  // namespace

OpenRemoteFileNote::OpenRemoteFileNote(const OpenRemoteFile& file) {
    noted = file;
}

OpenRemoteFileNote::~OpenRemoteFileNote() {
    noted.reset();
}

bool DeleteAbandonedUpload(InternetClient& client, TickCounter& clock) {
    if (!noted) {
        return false;
    }
    const OpenRemoteFile file = *noted;
    noted.reset();
    const uint32_t start = clock.Now();
    auto session = client.OpenSession(kAgentName, [&] {
        return TicksBetween(start, clock.Now()) <= TransferMeter::kClosingAllowanceMs;
    });
    if (!session) {
        return true;
    }
    auto connection = session->ConnectStore(file.login);
    if (!connection) {
        return true;
    }
    // The same change of directory as the store made, so the delete lands where
    // the store did even when the change failed.
    if (!file.directory.empty()) {
        connection->SetCurrentDirectory(file.directory);
    }
    connection->DeleteFile(file.name);
    return true;
}

}  // namespace quindle
