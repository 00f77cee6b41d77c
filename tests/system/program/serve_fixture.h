// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// quindle --serve started as a child on a loopback port the system picks (read from
// its first line), asked with libcurl as a client program asks it and with raw
// sockets for the peers no client program would be. Every request has a time limit
// of its own, every wait a bound.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <sstream>
#include <thread>

#include "base/file_io.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace quindle::test {

using namespace std::chrono_literals;

inline constexpr uint64_t kMiB = 1 << 20;

struct Request {
    std::string method = "GET";
    std::string path;
    std::optional<uint64_t> body = std::nullopt;  // bytes of an upload
    bool chunked = false;                         // the body without its length
    bool expectContinue = false;
    uint64_t abortAfter = 0;  // the client goes once this many have come (0: never)
    std::string scheme = "http";
    long timeoutMs = 20000;
    std::string from = "";    // the client's own address (127.0.0.2: another peer), "" any
    size_t keptBytes = 4096;  // how much of the body Fetched keeps
};

struct Fetched {
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string headers;  // every header line, lower case
    std::string body;     // its first bytes (Request::keptBytes)
    uint64_t bodyBytes = 0;
    long localPort = 0;  // the client's end, as the server's journal names it
};

struct Transfer {
    const Request& request;
    Fetched& fetched;
    uint64_t left = 0;  // upload bytes still to send
};

inline size_t OnBody(char* data, size_t, size_t size, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    transfer.fetched.bodyBytes += size;
    transfer.fetched.body.append(
        data, std::min<size_t>(size, transfer.request.keptBytes - transfer.fetched.body.size()));
    const uint64_t stop = transfer.request.abortAfter;
    return stop != 0 && transfer.fetched.bodyBytes >= stop ? 0 : size;
}

inline size_t OnHeader(char* data, size_t, size_t size, void* context) {
    for (size_t i = 0; i < size; ++i) {
        static_cast<Transfer*>(context)->fetched.headers +=
            static_cast<char>(std::tolower(data[i]));
    }
    return size;
}

inline size_t OnUpload(char* data, size_t, size_t room, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t n = static_cast<size_t>(std::min<uint64_t>(room, transfer.left));
    std::fill_n(data, n, 'u');
    transfer.left -= n;
    return n;
}

class ServeProgramTest : public ::testing::Test {
  protected:
    // Starts quindle --serve with the arguments; false when no "listening" line came
    // within 10 s. Its port is then in port.
    // launcher comes before the program: prlimit with a limit of the test's.
    bool Start(const std::vector<std::string>& arguments,
               const std::vector<std::string>& launcher = {}) {
        std::vector<std::string> argv = launcher;
        argv.insert(argv.end(), {QUINDLE_PROGRAM, "--serve"});
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        server = std::make_unique<ChildProcess>(argv, EnvironmentWith({}, {}), dir.File("out"),
                                                dir.File("err"));
        for (int attempt = 0; attempt < 500; ++attempt) {
            const std::string out = Out();
            const std::string first = out.substr(0, out.find('\n'));
            if (out.find('\n') != std::string::npos &&
                ::testing::Matches(::testing::MatchesRegex(
                    "quindle --serve: listening on https?://[^ ]+:[0-9]+/"))(first)) {
                const size_t hostAt = first.find("://") + 3;
                const size_t portAt = first.rfind(':') + 1;
                host = first.substr(hostAt, portAt - 1 - hostAt);
                port = static_cast<uint16_t>(std::stoi(first.substr(portAt)));
                return port != 0;
            }
            if (server->Wait(20ms)) {
                break;
            }
        }
        ADD_FAILURE() << "no listening line: " << Out() << ReadText(dir.File("err"));
        return false;
    }

    // The exit status once the signal has ended it, -1 when it is still running after 10 s.
    int Stop(int signal = SIGTERM) {
        server->Signal(signal);
        const auto status = server->Wait(10s);
        return status ? ExitCodeOf(*status) : -1;
    }

    std::string Out() const { return ReadText(dir.File("out")); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream text(Out());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // The journal line that matches, once it is there (10 s at most), or "".
    std::string WaitForLine(const std::string& pattern) const {
        const auto wanted = ::testing::Matches(::testing::MatchesRegex(pattern));
        for (int attempt = 0; attempt < 500; ++attempt) {
            for (const std::string& line : Lines()) {
                if (wanted(line)) {
                    return line;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        return "";
    }

    Fetched Fetch(const Request& request) const {
        Fetched fetched;
        Transfer transfer{request, fetched, request.body.value_or(0)};
        CURL* easy = curl_easy_init();
        const std::string url =
            request.scheme + "://" + host + ":" + std::to_string(port) + request.path;
        curl_slist* headers = nullptr;
        headers =
            curl_slist_append(headers, request.expectContinue ? "Expect: 100-continue" : "Expect:");
        if (request.chunked) {
            headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
        }
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
        if (!request.from.empty()) {
            curl_easy_setopt(easy, CURLOPT_INTERFACE, ("host!" + request.from).c_str());
        }
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        if (!caFile.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
        }
        if (request.method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.body) {
            curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &OnUpload);
            curl_easy_setopt(easy, CURLOPT_READDATA, &transfer);
            if (!request.chunked) {
                curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                                 static_cast<curl_off_t>(*request.body));
            }
        }
        if (request.method != "GET" && request.method != "HEAD") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        fetched.result = curl_easy_perform(easy);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &fetched.status);
        curl_easy_getinfo(easy, CURLINFO_LOCAL_PORT, &fetched.localPort);
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        return fetched;
    }

    // A connection of the test's own, from a loopback address of its choice; a small
    // receive buffer keeps a slow reader slow.
    int Connect(int receiveBuffer = 0, const char* from = nullptr) const {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0) {
            ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
        if (from != nullptr) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &local.sin_addr);
            EXPECT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return socket;
    }

    // Reads up to room bytes, waiting at most the timeout: the count, 0 when the server
    // has closed the connection, -1 when nothing came.
    static ssize_t Receive(const FileDescriptor& socket, size_t room,
                           std::chrono::milliseconds timeout) {
        pollfd wait{socket.Get(), POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(timeout.count())) != 1) {
            return -1;
        }
        std::vector<char> buffer(room);
        const ssize_t n = ::recv(socket.Get(), buffer.data(), room, 0);
        return n < 0 ? 0 : n;  // a reset is a close too
    }

    // True once the server has closed the connection, reading (and dropping) what comes
    // in blocks of block bytes with a pause between them, for at most the timeout.
    static bool ClosedByServer(const FileDescriptor& socket, size_t block,
                               std::chrono::milliseconds pause, std::chrono::seconds timeout) {
        const auto giveUpAt = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < giveUpAt) {
            if (Receive(socket, block, 100ms) == 0) {
                return true;
            }
            std::this_thread::sleep_for(pause);
        }
        return false;
    }

    TempDir dir;
    std::unique_ptr<ChildProcess> server;
    std::string host = "127.0.0.1";
    uint16_t port = 0;
    std::string caFile;
};

}  // namespace quindle::test
