// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_http_store.h"

#include <string>
#include <string_view>

#include "adapters/curl/curl_failure.h"
#include "adapters/curl/curl_figures.h"
#include "adapters/curl/curl_setup.h"
#include "adapters/curl/curl_store_file.h"
#include "adapters/curl/ftp_text.h"
#include "base/ascii_text.h"

namespace quindle::curl {

namespace {

// The status of the last final answer: 413 and "413 Request Entity Too Large".
struct HttpStatus {
    int code = 0;
    std::string line;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        const std::string_view line(data, size * count);
        auto& status = *static_cast<HttpStatus*>(self);
        if (StartsWithIgnoringAsciiCase(line, "HTTP/")) {
            const int code = HttpStatusCode(line);
            if (code >= 200) {  // an interim 100 Continue is not the answer
                status.code = code;
                status.line = ShownStatus(line);
            }
        }
        return size * count;
    }
    bool Success() const { return code >= 200 && code < 300; }
};

// The body of an answer is not ours to keep (curl would write it to standard output).
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

class CurlHttpStore final : public StoreConnection {
  public:
    CurlHttpStore(SessionContext& session, const StoreLogin& login)
        : session_(session), login_(login), transfer_(session) {}

    UserText FailureReason() const override;
    void SetCurrentDirectory(const std::string&) override {}
    std::unique_ptr<RemoteFile> OpenFileForWrite(const std::string& name, uint64_t size) override;
    DeleteOutcome DeleteFile(const std::string& name) override;
    // Of the last store's connection.
    ConnectionFigures Figures() const override { return FiguresOf(transfer_.Easy(), {}); }

  private:
    std::string AddressOf(const std::string& name) const {
        return login_.address.ends_with('/') ? login_.address + EscapePathSegment(name)
                                             : login_.address;
    }
    bool SetRequest(const std::string& url, bool withLogin);
    std::unique_ptr<RemoteFile> Store(const std::string& url, uint64_t size, bool withLogin);

    SessionContext& session_;
    const StoreLogin login_;
    Slist headers_;  // outlives the transfer that points at it
    HttpStatus status_;
    bool loginAsked_ = false;  // the server asked for the login: the delete sends it too
    CurlTransfer transfer_;
};

UserText CurlHttpStore::FailureReason() const {
    if (transfer_.Done() && transfer_.Succeeded() && !status_.Success() && status_.code != 0) {
        if (IsBusyStatus(status_.code)) {
            return BusyReason(status_.line);
        }
        return {QUINDLE_TEXT("The server refused the upload: %1."), {status_.line}};
    }
    return transfer_.FailureReason();
}

bool CurlHttpStore::SetRequest(const std::string& url, bool withLogin) {
    CURL* easy = transfer_.Easy();
    status_ = {};
    if (!easy) {
        return false;
    }
    const bool secure = FactsOf(login_.protocol).tls;
    const long auth = secure ? CURLAUTH_BASIC : long{CURLAUTH_DIGEST};
    return curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http") == CURLE_OK &&
           SetCertificateAuthorities(easy) &&
           curl_easy_setopt(easy, CURLOPT_USERAGENT, session_.agent.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpStatus::OnHeader) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERDATA, &status_) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DiscardBody) == CURLE_OK &&
           (!withLogin ||
            (curl_easy_setopt(easy, CURLOPT_HTTPAUTH, auth) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_USERNAME, login_.user.c_str()) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_PASSWORD, login_.password.c_str()) == CURLE_OK));
}

// The login goes only to a server that asks for it (a 401 before the body): a digest
// would otherwise cost a first request without the body, which a server that asks
// for nothing would take as an empty file.
std::unique_ptr<RemoteFile> CurlHttpStore::OpenFileForWrite(const std::string& name,
                                                            uint64_t size) {
    if (name.empty() || HasControlCharacters(name)) {
        return nullptr;
    }
    auto file = Store(AddressOf(name), size, false);
    loginAsked_ = !file && status_.code == 401 && !login_.user.empty();
    if (loginAsked_) {
        file = Store(AddressOf(name), size, true);
    }
    return file;
}

std::unique_ptr<RemoteFile> CurlHttpStore::Store(const std::string& url, uint64_t size,
                                                 bool withLogin) {
    transfer_.Detach();
    // The server says before the body whether it takes it (a 413 for one too large).
    headers_ = MakeSlist({"Expect: 100-continue", "Content-Type: application/octet-stream"});
    auto file = std::make_unique<CurlStoreFile>(transfer_, StoreEnd::EndOfBody,
                                                [this] { return status_.Success(); });
    CURL* easy = transfer_.Easy();
    const auto length = static_cast<curl_off_t>(size);
    const bool method =
        login_.post ? curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
                          curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, length) == CURLE_OK
                    : curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L) == CURLE_OK &&
                          curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, length) == CURLE_OK;
    // A store of its own connection, as with several stores at once each must be.
    if (!headers_ || !SetRequest(url, withLogin) || !method ||
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get()) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlStoreFile::OnRead) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_READDATA, file.get()) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, static_cast<long>(kStageBytes)) !=
            CURLE_OK) {
        return nullptr;
    }
    if (!file->Open()) {
        return nullptr;
    }
    return file;
}

DeleteOutcome CurlHttpStore::DeleteFile(const std::string& name) {
    if (login_.post) {
        return {};  // a POST leaves nothing at an address of ours
    }
    transfer_.Detach();
    CURL* easy = transfer_.Easy();
    if (!SetRequest(AddressOf(name), loginAsked_) ||
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE") != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) != CURLE_OK || !transfer_.Begin()) {
        return {true, std::nullopt};
    }
    transfer_.RunToEnd();
    const bool unreachable = transfer_.Result() == CURLE_COULDNT_CONNECT;
    transfer_.Detach();
    // A server that kept nothing answers that there is nothing there, or that it
    // deletes nothing.
    const int code = status_.code;
    const bool nothingKept = code == 404 || code == 405 || code == 410 || code == 501;
    return {!(status_.Success() || nothingKept), std::nullopt, unreachable};
}

}  // namespace

std::unique_ptr<StoreConnection> ConnectCurlHttpStore(SessionContext& session,
                                                      const StoreLogin& login) {
    return std::make_unique<CurlHttpStore>(session, login);
}

}  // namespace quindle::curl
