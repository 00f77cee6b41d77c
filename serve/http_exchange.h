// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One request and its answer, as libmicrohttpd calls them: the access handler and the
// note that a request has ended. Both are called on the daemon's threads, with the
// server's context as their first argument.

#include <microhttpd.h>

#include <cstddef>
#include <mutex>

#include "serve/download_body.h"
#include "serve/far_end.h"

namespace quindle {

// What the daemon's callbacks share; lives as long as the server.
struct ServerContext {
    FarEndLimits limits;
    DownloadBody body;
    int journalFd = -1;
    std::mutex journal;  // one whole line at a time
};

// The largest block a download hands the daemon at once: large enough that the copy
// and the socket write, not the calls, set the rate.
inline constexpr size_t kDownloadBlockBytes = 256 * 1024;

MHD_Result OnRequest(void* server, MHD_Connection* connection, const char* url, const char* method,
                     const char* version, const char* uploadData, size_t* uploadSize,
                     void** context);

void OnRequestEnded(void* server, MHD_Connection* connection, void** context,
                    MHD_RequestTerminationCode how);

}  // namespace quindle
