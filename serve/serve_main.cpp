// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serve/serve_main.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "adapters/posix/stop_signals.h"
#include "base/file_io.h"
#include "serve/http_server.h"
#include "serve/journal.h"
#include "serve/reachable_addresses.h"
#include "serve/serve_options.h"

namespace quindle {

namespace {

void Say(const std::string& text) {
    WriteAll(STDERR_FILENO, "quindle --serve: " + text + "\n");
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf())) {
        return std::nullopt;
    }
    return text.str();
}

// Waits for SIGTERM, SIGINT or SIGHUP; every other wake-up goes back to waiting.
void WaitForStop(StopSignals& stopSignals) {
    pollfd signalPipe{stopSignals.ReadFd(), POLLIN, 0};
    while (stopSignals.Take() == 0) {
        ::poll(&signalPipe, 1, -1);
    }
}

}  // namespace

bool AskedToServe(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), "--serve") != arguments.end();
}

namespace {

// The certificate's and the key's texts, where the options name them; false (said)
// when one cannot be read.
bool ReadTlsFiles(const ServeOptions& options, std::string& cert, std::string& key) {
    for (const auto& [path, text] :
         {std::pair{&options.tlsCertFile, &cert}, std::pair{&options.tlsKeyFile, &key}}) {
        if (path->empty()) {
            continue;
        }
        const auto read = ReadWhole(*path);
        if (!read) {
            Say("could not read " + *path + " (" + std::strerror(errno) + ")");
            return false;
        }
        *text = *read;
    }
    return true;
}

// Where the server listens and can be reached, and the cap the open files allowed.
void SayWhereItListens(const ServeOptions& options, const HttpServer& server, Journal& journal) {
    const bool tls = !options.tlsCertFile.empty();
    ListenAddress shown = options.listen;
    shown.port = server.Port();
    journal.Write("quindle --serve: listening on " + UrlOf(shown, tls) + "\n");
    for (const ReachableAddress& address : ReachableAddresses(shown, tls)) {
        if (address.url != UrlOf(shown, tls)) {
            journal.Write("quindle --serve: reachable at " + address.url + " (" +
                          address.interface + ")\n");
        }
    }
    const unsigned cap = server.Limits().maxConnections;
    if (cap < options.limits.maxConnections) {
        journal.Write("quindle --serve: serving at most " + std::to_string(cap) +
                      " connections at once: the limit of open files (" +
                      std::to_string(server.OpenFilesLimit()) + ", ulimit -n) allows no more\n");
    }
}

}  // namespace

int ServeMain(const std::vector<std::string>& arguments, StopSignals& stopSignals) {
    const ServeOptions options = ParseServeOptions(arguments);
    if (!options.error.empty()) {
        Say(options.error + "\nTry 'quindle --serve --help'.");
        return kServeUsageError;
    }
    if (options.help) {
        WriteAll(STDOUT_FILENO, ServeUsageText());
        return 0;
    }
    std::string cert;
    std::string key;
    if (!ReadTlsFiles(options, cert, key)) {
        return kServeCannotStart;
    }
    const FileDescriptor journalFile(
        options.journalFile.empty()
            ? -1
            : ::open(options.journalFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640));
    if (!options.journalFile.empty() && journalFile.Get() < 0) {
        Say("could not open " + options.journalFile + " (" + std::strerror(errno) + ")");
        return kServeCannotStart;
    }
    // A peer that goes while its answer is written is an error of that write, not the
    // end of the process; so is a journal's reader that goes.
    std::signal(SIGPIPE, SIG_IGN);
    Journal journal(options.journalFile.empty() ? STDOUT_FILENO : journalFile.Get());
    std::string error;
    auto server = HttpServer::Start(options, std::move(cert), std::move(key), journal, error);
    if (!server) {
        Say(error);
        return kServeCannotStart;
    }
    SayWhereItListens(options, *server, journal);
    WaitForStop(stopSignals);
    server.reset();
    journal.Write(std::string("quindle --serve: stopped by SIG") +
                  sigabbrev_np(stopSignals.Received()) + "\n");
    journal.Stop();
    return kServeStopped;
}

}  // namespace quindle
