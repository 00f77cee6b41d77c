// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_probe.h"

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
    std::optional<double> RoundTripMs() const;

    const std::string agent_;  // the session's, as every request of ours says it
    Slist headers_;            // outlives the transfer that points at it
    CurlTransfer transfer_;
    bool connectionOnly_ = false;
    std::optional<State> ended_;
};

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
        configured = configured && headers_ &&
                     curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                     curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK &&
                     curl_easy_setopt(easy, CURLOPT_USERAGENT, agent_.c_str()) == CURLE_OK &&
                     curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get()) == CURLE_OK &&
                     curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                     SetCertificateAuthorities(easy);
    }
    return configured && transfer_.Begin();
}

std::optional<double> CurlProbe::RoundTripMs() const {
    CURL* easy = transfer_.Easy();
    curl_off_t from = 0;
    curl_off_t to = 0;
    const CURLINFO start =
        connectionOnly_ ? CURLINFO_NAMELOOKUP_TIME_T : CURLINFO_PRETRANSFER_TIME_T;
    const CURLINFO end = connectionOnly_ ? CURLINFO_CONNECT_TIME_T : CURLINFO_STARTTRANSFER_TIME_T;
    if (curl_easy_getinfo(easy, start, &from) != CURLE_OK ||
        curl_easy_getinfo(easy, end, &to) != CURLE_OK || to <= 0 || to < from) {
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
