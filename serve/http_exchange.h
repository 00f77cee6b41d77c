// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One connection and its requests, as libmicrohttpd calls them: the notes that a
// connection has opened and closed, that a request's first line is in, the access
// handler and the note that a request has ended. All are called on the daemon's
// threads, with the server's context as their first argument.

#include <microhttpd.h>

#include <cstddef>

#include "serve/admission.h"
#include "serve/connection_watch.h"
#include "serve/download_body.h"
#include "serve/far_end.h"
#include "serve/journal.h"
#include "serve/serve_metrics.h"

namespace quindle {

// What the daemon's callbacks share; lives as long as the server.
struct ServerContext {
    ServerContext(const FarEndLimits& limits, Journal& journal)
        : limits(limits),
          journal(journal),
          admission(limits.maxConnections, limits.maxPerAddress),
          watch(limits),
          metrics(limits.maxConnections) {}

    const FarEndLimits limits;
    const DownloadBody body;
    Journal& journal;
    AdmissionCounts admission;
    ConnectionWatch watch;
    ServeMetrics metrics;  // counted whether or not /metrics is answered: a few atomics
};

// The largest block a download hands the daemon at once: large enough that the copy
// and the socket write, not the calls, set the rate.
inline constexpr size_t kDownloadBlockBytes = 256 * 1024;

void OnConnection(void* server, MHD_Connection* connection, void** socketContext,
                  MHD_ConnectionNotificationCode code);

// Begins the request's journal entry as soon as its first line is in, so that a
// request the library then refuses itself (a malformed header, headers too large) is
// journalled too.
void* OnRequestLine(void* server, const char* uri, MHD_Connection* connection);

MHD_Result OnRequest(void* server, MHD_Connection* connection, const char* url, const char* method,
                     const char* version, const char* uploadData, size_t* uploadSize,
                     void** context);

void OnRequestEnded(void* server, MHD_Connection* connection, void** context,
                    MHD_RequestTerminationCode how);

}  // namespace quindle
