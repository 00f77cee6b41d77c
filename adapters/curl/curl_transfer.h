#pragma once

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/internet_client.h"

namespace quindle::curl {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

Slist MakeSlist(const std::vector<std::string>& lines);

// What every request of one session shares: its own multi handle (no global one),
// the agent name and the caller's KeepWaiting.
struct SessionContext {
    MultiPtr multi;
    std::string agent;
    KeepWaiting keepWaiting;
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

    // Lets a paused request go on.
    void Resume();

    bool Done() const { return done_; }
    bool Succeeded() const { return done_ && result_ == CURLE_OK; }

    // The longest wait between two questions to KeepWaiting.
    static constexpr int kSliceMs = 50;

  private:
    static void CollectFinished(CURLM* multi);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    SessionContext& session_;
    EasyPtr easy_;
    bool attached_ = false;
    bool done_ = false;
    CURLcode result_ = CURLE_OK;
    std::chrono::steady_clock::time_point lastReturn_;
};

}  // namespace quindle::curl
