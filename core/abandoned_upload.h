// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "platform/internet_client.h"
#include "platform/tick_counter.h"

namespace quindle {

// Where the remote file of the upload under way lies. When the program is ended
// from inside the pump (the toolkit exits the process when its display is lost),
// the upload never returns to delete its file; an exit handler can still do it
// from this note, over a login of its own.
struct OpenRemoteFile {
    StoreLogin login;
    std::string directory;  // as the upload changed to it; empty: the login directory
    std::string name;
};

// Notes the file for as long as the object lives.
class OpenRemoteFileNote {
  public:
    explicit OpenRemoteFileNote(const OpenRemoteFile& file);
    ~OpenRemoteFileNote();
    OpenRemoteFileNote(const OpenRemoteFileNote&) = delete;
    OpenRemoteFileNote& operator=(const OpenRemoteFileNote&) = delete;
};

// Deletes the noted files, if there are any, over new sessions, giving up after the
// closing allowance for them all. Pumps nothing. True when there was a file to delete.
bool DeleteAbandonedUpload(InternetClient& client, TickCounter& clock);

}  // namespace quindle
