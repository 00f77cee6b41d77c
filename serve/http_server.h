// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The far end over libmicrohttpd: its own threads (a pool, each waiting with epoll)
// answer the requests as far_end.h routes them and write the journal.

#include <cstdint>
#include <memory>
#include <string>

#include "serve/far_end.h"
#include "serve/serve_options.h"

struct MHD_Daemon;

namespace quindle {

struct ServerContext;
class Journal;

class HttpServer {
  public:
    // Listening once it returns; nothing (and why in error) when it could not start.
    // tlsCert and tlsKey hold the PEM texts, both empty for plain HTTP. The cap of
    // connections is lowered to what the limit of open files allows.
    static std::unique_ptr<HttpServer> Start(const ServeOptions& options, std::string tlsCert,
                                             std::string tlsKey, Journal& journal,
                                             std::string& error);
    // Closes every connection and waits for the daemon's threads.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // The port it listens on: the system's choice when it was asked for port 0.
    uint16_t Port() const;
    // The limits it serves with: the options', the cap perhaps lowered.
    const FarEndLimits& Limits() const;
    uint64_t OpenFilesLimit() const { return openFiles_; }

  private:
    HttpServer() = default;

    MHD_Daemon* daemon_ = nullptr;
    std::string tlsCert_;  // the daemon reads them from here
    std::string tlsKey_;
    std::unique_ptr<ServerContext> context_;
    uint64_t openFiles_ = 0;
};

}  // namespace quindle
