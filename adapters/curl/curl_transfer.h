// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/internet_client.h"

namespace quindle::curl {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    // A refusal would leave nothing to undo: the handle is given up either way.
    void operator()(CURLM* multi) const { static_cast<void>(curl_multi_cleanup(multi)); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

Slist MakeSlist(const std::vector<std::string>& lines);

class CurlTransfer;

// The sockets curl has open for the session's transfers, by transfer.
class OpenSockets {
  public:
    void Add(curl_socket_t socket, const CurlTransfer* owner) { open_.push_back({socket, owner}); }
    void Remove(curl_socket_t socket);
    // Ends every connection the transfer has open, in both directions, and forgets
    // whose they were; curl still closes them.
    void ShutDownAllOf(const CurlTransfer* owner);
    // The socket the transfer opened last, other than except, or CURL_SOCKET_BAD.
    curl_socket_t NewestOf(const CurlTransfer* owner, curl_socket_t except) const;

  private:
    struct Entry {
        curl_socket_t socket;
        const CurlTransfer* owner;  // compared, never followed
    };
    std::vector<Entry> open_;
};

// What every request of one session shares: its own multi handle (no global one),
// the agent name and the caller's KeepWaiting. Not movable: curl holds its address.
struct SessionContext {
    OpenSockets sockets;  // outlives the multi handle, which closes the last connections
    MultiPtr multi;
    std::string agent;
    KeepWaiting keepWaiting;
    UserText lastFailure;   // why the last address or login could not be opened
    NetworkPath path = {};  // the way out every transfer of the session takes
    // When control last came back from curl, for any of the session's transfers: they
    // share one multi handle, and a callback of one may run in another's call.
    std::chrono::steady_clock::time_point lastReturn = std::chrono::steady_clock::now();
};

// One easy handle on the session's multi handle, used for one request after another.
class CurlTransfer {
  public:
    explicit CurlTransfer(SessionContext& session);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* Easy() const { return easy_.get(); }

    // Starts the request the options describe; false when curl refuses it.
    bool Begin();
    // Takes the request off the multi handle; one still running is abandoned at once.
    void Detach();

    // Lets curl work on whatever the sockets have, without waiting.
    void Perform();
    // Waits up to ms for socket activity, then performs.
    void WaitSlice(int ms);
    // Performs until ready() holds or the request has ended, waiting in short slices
    // and asking KeepWaiting between them. False when the wait was given up.
    bool RunUntil(const std::function<bool()>& ready);
    // Performs until the request has ended; true when it succeeded.
    bool RunToEnd();
    // Waits up to one slice for activity on any of the session's transfers, performs
    // them all, and asks KeepWaiting. False when the wait is to be given up.
    static bool AwaitActivity(SessionContext& session);
    // Performs all of the session's transfers, without waiting.
    static void PerformAll(SessionContext& session);

    // A callback of the request has returned curl's pause code.
    void NotePaused() { paused_ = true; }
    bool Paused() const { return paused_; }
    // Lets a paused request go on; nothing when it is not paused.
    void Resume();

    // The newest socket this transfer has open other than except, or CURL_SOCKET_BAD.
    // In a passive FTP store that is the data connection, and before it the control.
    curl_socket_t NewestSocket(curl_socket_t except = CURL_SOCKET_BAD) const {
        return session_.sockets.NewestOf(this, except);
    }
    // Waits in slices, asking KeepWaiting, until the socket has something to read.
    // False when the wait was given up.
    bool WaitReadable(curl_socket_t socket) const;

    bool Done() const { return done_; }
    bool Succeeded() const { return done_ && result_ == CURLE_OK; }
    CURLcode Result() const { return result_; }  // once Done()
    // Why the request failed, for the user: curl's own cause, or that the wait for it
    // was given up. Empty after a success. refusal: the server's reply that refused
    // the request, where the protocol gives one.
    UserText FailureReason(std::string_view refusal = {}) const;

    // The longest wait between two questions to KeepWaiting, which pumps the window:
    // a click on a stalled test waits at most this long to be seen.
    static constexpr int kSliceMs = 5;

  private:
    // The request cannot go on (curl refused a call on it): it has ended, failed.
    void EndWithFailure();
    UserText GivenUpReason() const;
    static void CollectFinished(CURLM* multi);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address);
    static int OnCloseSocket(void* sockets, curl_socket_t socket);

    SessionContext& session_;
    EasyPtr easy_;
    bool attached_ = false;
    bool paused_ = false;
    bool done_ = false;
    CURLcode result_ = CURLE_OK;
    std::chrono::steady_clock::time_point begunAt_;  // of the request
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace quindle::curl
