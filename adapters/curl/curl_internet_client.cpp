// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_internet_client.h"

#include "adapters/curl/curl_download.h"
#include "adapters/curl/curl_ftp.h"
#include "adapters/curl/curl_http_store.h"
#include "adapters/curl/curl_probe.h"
#include "adapters/curl/curl_setup.h"
#include "adapters/curl/curl_sftp.h"
#include "adapters/curl/curl_transfer.h"
#include "adapters/curl/network_path.h"

namespace quindle {

namespace {

class CurlSession final : public InternetSession {
  public:
    CurlSession(curl::MultiPtr multi, const std::string& agent, KeepWaiting keepWaiting,
                const NetworkPath& path)
        : context_{{}, std::move(multi), agent, std::move(keepWaiting), {}} {
        context_.path = path;
    }

    std::unique_ptr<UrlHandle> OpenUrl(const std::string& url) override {
        return curl::OpenCurlUrl(context_, url);
    }
    std::unique_ptr<UrlHandle> StartUrl(const std::string& url) override {
        return curl::StartCurlUrl(context_, url);
    }
    std::unique_ptr<StoreConnection> ConnectStore(const StoreLogin& login) override {
        switch (FactsOf(login.protocol).family) {
            case StoreFamily::Ftp:
                return curl::ConnectCurlFtp(context_, login);
            case StoreFamily::Ssh:
                return curl::ConnectCurlSftp(context_, login);
            case StoreFamily::Http:
                return curl::ConnectCurlHttpStore(context_, login);
        }
        return nullptr;
    }
    std::unique_ptr<LatencyProbe> StartProbe(const std::string& address) override {
        return curl::StartCurlProbe(context_, address);
    }
    std::vector<std::unique_ptr<StoreConnection>> ConnectStores(const StoreLogin& login,
                                                                size_t count) override {
        switch (FactsOf(login.protocol).family) {
            case StoreFamily::Ftp:
                return curl::ConnectCurlFtpTogether(context_, login, count);
            case StoreFamily::Ssh:
                return curl::ConnectCurlSftpTogether(context_, login, count);
            case StoreFamily::Http:
                break;  // nothing to log in to before the first store
        }
        return InternetSession::ConnectStores(login, count);
    }
    bool AwaitNetwork() override { return curl::CurlTransfer::AwaitActivity(context_); }
    void AdvanceNetwork() override { curl::CurlTransfer::PerformAll(context_); }
    UserText FailureReason() const override { return context_.lastFailure; }

  private:
    curl::SessionContext context_;
};

}  // namespace

CurlInternetClient::CurlInternetClient() {
    curl::CurlGlobalInitDone();
}

CurlInternetClient::~CurlInternetClient() = default;

std::unique_ptr<InternetSession> CurlInternetClient::OpenSession(const std::string& agent,
                                                                 KeepWaiting keepWaiting) {
    if (!curl::CurlGlobalInitDone()) {
        return nullptr;
    }
    curl::MultiPtr multi(curl_multi_init());
    // A connection of a test is a TCP connection of its own: libcurl would otherwise
    // carry the transfers to one host as streams of a single HTTP/2 connection. Each
    // may still speak HTTP/2 where the server offers it.
    if (!multi ||
        curl_multi_setopt(multi.get(), CURLMOPT_PIPELINING, long{CURLPIPE_NOTHING}) != CURLM_OK) {
        return nullptr;
    }
    return std::make_unique<CurlSession>(std::move(multi), agent, std::move(keepWaiting), path_);
}

std::optional<UserText> CurlInternetClient::PathProblem(const NetworkPath& path) const {
    return curl::PathProblemOf(path);
}

}  // namespace quindle
