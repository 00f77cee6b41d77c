// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_transfer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "adapters/curl/curl_failure.h"
#include "adapters/curl/network_path.h"

namespace quindle::curl {

namespace {

// A few of curl's waits block inside one call (an FTP server's final reply, for
// one); it reports progress about once a second there, and past this much time
// without control coming back the transfer asks KeepWaiting itself.
constexpr auto kBlockedTooLong = std::chrono::milliseconds(200);

constexpr int kNotSentLimitBytes = 64 * 1024;

}  // namespace

Slist MakeSlist(const std::vector<std::string>& lines) {
    Slist list;
    for (const auto& line : lines) {
        curl_slist* longer = curl_slist_append(list.get(), line.c_str());
        if (!longer) {
            return nullptr;
        }
        static_cast<void>(list.release());
        list.reset(longer);
    }
    return list;
}

void OpenSockets::Remove(curl_socket_t socket) {
    std::erase_if(open_, [&](const Entry& entry) { return entry.socket == socket; });
}

void OpenSockets::ShutDownAllOf(const CurlTransfer* owner) {
    for (auto& entry : open_) {
        if (entry.owner == owner) {
            ::shutdown(entry.socket, SHUT_RDWR);
            entry.owner = nullptr;  // a later transfer at the same address is not its owner
        }
    }
}

curl_socket_t OpenSockets::NewestOf(const CurlTransfer* owner, curl_socket_t except) const {
    for (auto entry = open_.rbegin(); entry != open_.rend(); ++entry) {
        if (entry->owner == owner && entry->socket != except) {
            return entry->socket;
        }
    }
    return CURL_SOCKET_BAD;
}

CurlTransfer::CurlTransfer(SessionContext& session) : session_(session), easy_(curl_easy_init()) {
    if (!easy_) {
        return;
    }
    CURL* easy = easy_.get();
    const bool configured =
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText_) == CURLE_OK &&
        // One thread, many handles: no signals for timeouts.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        // A name lookup still running when the request is dropped is left to finish on
        // its own instead of holding the window until it does.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &CurlTransfer::OnOpenSocket) ==
            CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this) == CURLE_OK &&
        // A connection may be closed after this transfer is gone (the multi handle keeps
        // it for reuse), so the close goes to the session's list, not to the transfer.
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlTransfer::OnCloseSocket) ==
            CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &session_.sockets) == CURLE_OK &&
        SetPath(easy, session_.path);
    if (!configured) {
        easy_.reset();  // every request on it then fails to begin
    }
}

CurlTransfer::~CurlTransfer() {
    Detach();
    // The multi handle keeps connections for reuse and says goodbye on them when
    // the session closes; for FTP that is a QUIT whose answer curl awaits in one
    // blocking call, for minutes if the server keeps quiet. Ended here, it fails at
    // once. Every request of ours has had its answer by now.
    session_.sockets.ShutDownAllOf(this);
}

bool CurlTransfer::Begin() {
    Detach();
    paused_ = false;
    done_ = false;
    result_ = CURLE_OK;
    errorText_[0] = '\0';
    session_.lastReturn = std::chrono::steady_clock::now();
    begunAt_ = session_.lastReturn;
    if (!easy_ || curl_multi_add_handle(session_.multi.get(), easy_.get()) != CURLM_OK) {
        return false;
    }
    attached_ = true;
    return true;
}

void CurlTransfer::Detach() {
    if (attached_) {
        // A refusal leaves nothing to do: the easy handle's cleanup takes it off too.
        if (curl_multi_remove_handle(session_.multi.get(), easy_.get()) != CURLM_OK) {
            EndWithFailure();
        }
        attached_ = false;
    }
}

void CurlTransfer::EndWithFailure() {
    done_ = true;
    result_ = CURLE_FAILED_INIT;
}

UserText CurlTransfer::FailureReason(std::string_view refusal) const {
    if (!done_) {
        return GivenUpReason();
    }
    long verdict = 0;
    if (!easy_ || curl_easy_getinfo(easy_.get(), CURLINFO_SSL_VERIFYRESULT, &verdict) != CURLE_OK) {
        verdict = 0;
    }
    return FailureReasonOf({result_, errorText_, verdict, refusal});
}

// A wait given up: what the server had done by then, so that a server that is not
// there reads apart from one that took the connection and then kept quiet.
UserText CurlTransfer::GivenUpReason() const {
    curl_off_t connectUs = 0;
    long headerBytes = 0;
    CURL* easy = easy_.get();
    if (!easy || curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectUs) != CURLE_OK ||
        curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &headerBytes) != CURLE_OK ||
        headerBytes > 0) {
        return NoAnswerInTime();  // it had begun to answer
    }
    // In whole seconds, to the nearest: the wait's allowance began a moment before
    // the request did.
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - begunAt_;
    const std::string seconds = std::to_string(std::lround(waited.count()));
    if (connectUs > 0) {
        return {QUINDLE_TEXT("The server accepted the connection but did not answer within %1 s."),
                {seconds}};
    }
    return {QUINDLE_TEXT("The server did not accept the connection within %1 s."), {seconds}};
}

void CurlTransfer::Perform() {
    int running = 0;
    const CURLMcode performed = curl_multi_perform(session_.multi.get(), &running);
    session_.lastReturn = std::chrono::steady_clock::now();
    if (performed != CURLM_OK) {
        // The multi handle cannot go on: retrying would only spin until the time limit.
        EndWithFailure();
        return;
    }
    CollectFinished(session_.multi.get());
}

void CurlTransfer::WaitSlice(int ms) {
    if (curl_multi_poll(session_.multi.get(), nullptr, 0, ms, nullptr) != CURLM_OK) {
        EndWithFailure();
        return;
    }
    Perform();
}

bool CurlTransfer::RunUntil(const std::function<bool()>& ready) {
    if (!attached_) {
        return true;
    }
    Perform();
    while (!ready() && !done_) {
        WaitSlice(kSliceMs);
        if (ready() || done_) {
            break;
        }
        if (!session_.keepWaiting()) {
            return false;
        }
    }
    return true;
}

bool CurlTransfer::AwaitActivity(SessionContext& session) {
    if (curl_multi_poll(session.multi.get(), nullptr, 0, kSliceMs, nullptr) == CURLM_OK) {
        PerformAll(session);
    }
    return session.keepWaiting();
}

void CurlTransfer::PerformAll(SessionContext& session) {
    CURLM* multi = session.multi.get();
    int running = 0;
    if (curl_multi_perform(multi, &running) == CURLM_OK) {
        session.lastReturn = std::chrono::steady_clock::now();
        CollectFinished(multi);
    }
}

bool CurlTransfer::RunToEnd() {
    return RunUntil([] { return false; }) && Succeeded();
}

void CurlTransfer::Resume() {
    if (!paused_) {
        return;
    }
    // Cleared first: curl may hand the held piece over inside this call and pause again.
    paused_ = false;
    if (attached_ && curl_easy_pause(easy_.get(), CURLPAUSE_CONT) != CURLE_OK) {
        EndWithFailure();
    }
}

bool CurlTransfer::WaitReadable(curl_socket_t socket) const {
    for (;;) {
        pollfd entry{socket, POLLIN, 0};
        if (::poll(&entry, 1, kSliceMs) != 0) {
            return true;  // readable, or an error that the next read reports
        }
        if (!session_.keepWaiting()) {
            return false;
        }
    }
}

void CurlTransfer::CollectFinished(CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        char* owner = nullptr;
        if (curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner) != CURLE_OK) {
            continue;  // not one of ours
        }
        if (auto* transfer = reinterpret_cast<CurlTransfer*>(owner)) {
            transfer->done_ = true;
            transfer->result_ = message->data.result;
        }
    }
}

int CurlTransfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (now - transfer.session_.lastReturn < kBlockedTooLong) {
        return 0;
    }
    transfer.session_.lastReturn = now;
    return transfer.session_.keepWaiting() ? 0 : 1;
}

curl_socket_t CurlTransfer::OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const curl_socket_t socket =
        ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD) {
        // TCP keeps what the link needs in flight; only the bytes not yet sent are
        // bounded, so what an upload counts as written is close to what left.
        const int notSentLimit = kNotSentLimitBytes;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &notSentLimit, sizeof notSentLimit);
        transfer.session_.sockets.Add(socket, &transfer);
    }
    return socket;
}

int CurlTransfer::OnCloseSocket(void* sockets, curl_socket_t socket) {
    static_cast<OpenSockets*>(sockets)->Remove(socket);
    return ::close(socket);
}

}  // namespace quindle::curl
