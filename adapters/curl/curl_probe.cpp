// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_probe.h"

#include <chrono>
#include <optional>

#include "adapters/curl/curl_setup.h"
#include "base/ascii_text.h"

namespace quindle::curl {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// The scheme, host and port of an address, as curl reads it.
struct Server {
    std::string scheme;
    std::string host;
    std::string port;
};
std::optional<Server> ServerOf(const std::string& address) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    Server server;
    for (auto [part, text] :
         {std::pair{CURLUPART_SCHEME, &server.scheme}, std::pair{CURLUPART_HOST, &server.host},
          std::pair{CURLUPART_PORT, &server.port}}) {
        char* value = nullptr;
        // The port is asked with its scheme's default, where the address has none.
        if (curl_url_get(url.get(), part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) {
            return std::nullopt;
        }
        const std::unique_ptr<char, CurlTextDeleter> owned(value);
        *text = value;
    }
    return server;
}

class CurlProbe final : public LatencyProbe {
  public:
    explicit CurlProbe(SessionContext& session) : agent_(session.agent), transfer_(session) {}

    bool Begin(const std::string& address);
    State Now() override;

  private:
    using Clock = std::chrono::steady_clock;
    std::optional<double> RoundTripMs() const;
    static int OnRequest(void* self, char*, char*, int, int);
    static size_t OnHeader(char*, size_t size, size_t count, void* self);

    const std::string agent_;  // the session's, as every request of ours says it
    Slist headers_;            // outlives the transfer that points at it
    CurlTransfer transfer_;
    bool connectionOnly_ = false;
    // The request went out, and the first line of the answer was read: by our own
    // clock, as each happened.
    std::optional<Clock::time_point> requestSentAt_;
    std::optional<Clock::time_point> answerReadAt_;
    std::optional<State> ended_;
};

int CurlProbe::OnRequest(void* self, char*, char*, int, int) {
    static_cast<CurlProbe*>(self)->requestSentAt_ = Clock::now();
    return CURL_PREREQFUNC_OK;
}

size_t CurlProbe::OnHeader(char*, size_t size, size_t count, void* self) {
    auto& probe = *static_cast<CurlProbe*>(self);
    if (!probe.answerReadAt_) {
        probe.answerReadAt_ = Clock::now();
    }
    return size * count;
}

bool CurlProbe::Begin(const std::string& address) {
    const std::optional<Server> server = ServerOf(address);
    CURL* easy = transfer_.Easy();
    if (!server || !easy) {
        return false;
    }
    connectionOnly_ = !EqualsIgnoringAsciiCase(server->scheme, "http") &&
                      !EqualsIgnoringAsciiCase(server->scheme, "https");
    // A probe never shares a connection: what it times is a new one, and the probe's
    // own exchange on it.
    bool configured =
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long{kProbeTimeoutMs}) == CURLE_OK &&
        // Ended only by its own time limit, never by the test's waits.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 1L) == CURLE_OK;
    if (connectionOnly_) {
        // FTP and SSH servers: the TCP handshake alone, straight to the server.
        const std::string url = "http://" + server->host + ":" + server->port + "/";
        configured = configured && curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                     curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L) == CURLE_OK &&
                     curl_easy_setopt(easy, CURLOPT_NOPROXY, "*") == CURLE_OK;
    } else {
        // HEAD: the answer is its headers alone, whatever the server makes of a range,
        // so a probe takes next to nothing of the link it measures.
        headers_ = NoCacheHeaders();
        const std::string url = WithSpacesEncoded(address);
        configured =
            configured && headers_ &&
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_USERAGENT, agent_.c_str()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlProbe::OnRequest) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PREREQDATA, this) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlProbe::OnHeader) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
            SetCertificateAuthorities(easy);
    }
    return configured && transfer_.Begin();
}

// An exchange is timed by our own clock, from just before the request went out to
// the answer's first line: curl's transfer timers of a HEAD have given round trips of
// a microsecond on loopback, below the handshake's own. A handshake is timed as curl
// saw the kernel complete it.
std::optional<double> CurlProbe::RoundTripMs() const {
    if (!connectionOnly_) {
        if (!requestSentAt_ || !answerReadAt_ || *answerReadAt_ < *requestSentAt_) {
            return std::nullopt;
        }
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(*answerReadAt_ - *requestSentAt_);
        return static_cast<double>(took.count()) / 1000;
    }
    curl_off_t from = 0;
    curl_off_t to = 0;
    if (curl_easy_getinfo(transfer_.Easy(), CURLINFO_NAMELOOKUP_TIME_T, &from) != CURLE_OK ||
        curl_easy_getinfo(transfer_.Easy(), CURLINFO_CONNECT_TIME_T, &to) != CURLE_OK || to <= 0 ||
        to < from) {
        return std::nullopt;
    }
    return static_cast<double>(to - from) / 1000;
}

LatencyProbe::State CurlProbe::Now() {
    if (!ended_) {
        if (!transfer_.Done()) {
            return {};
        }
        ended_ = State{true, transfer_.Succeeded() ? RoundTripMs() : std::nullopt};
        transfer_.Detach();
    }
    return *ended_;
}

}  // namespace

std::unique_ptr<LatencyProbe> StartCurlProbe(SessionContext& session, const std::string& address) {
    auto probe = std::make_unique<CurlProbe>(session);
    if (!probe->Begin(address)) {
        return nullptr;
    }
    return probe;
}

}  // namespace quindle::curl
