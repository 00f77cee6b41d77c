// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_sftp.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "adapters/curl/curl_figures.h"
#include "adapters/curl/curl_login.h"
#include "adapters/curl/curl_store_file.h"
#include "adapters/curl/ftp_text.h"
#include "base/ascii_text.h"

namespace quindle::curl {

namespace {

// The user's own SSH files, as the ssh tool finds them.
std::string SshFile(const char* name) {
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/.ssh/" + name : std::string();
}

// The first of the SSH files that is there but is no regular file (a FIFO, a device,
// a folder), which the SSH library would open and wait on without end; empty when
// none is.
std::string NotARegularFile(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        struct stat status {};
        const std::string path = SshFile(name);
        if (!path.empty() && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            return std::string("~/.ssh/") + name;
        }
    }
    return {};
}

// Each segment of the path percent-encoded, the slashes kept.
std::string EscapedPath(const std::string& path) {
    std::string escaped;
    size_t begin = 0;
    for (size_t slash = path.find('/'); slash != std::string::npos;
         begin = slash + 1, slash = path.find('/', begin)) {
        escaped += EscapePathSegment(path.substr(begin, slash - begin)) + "/";
    }
    return escaped + EscapePathSegment(path.substr(begin));
}

// A path for the SFTP "rm" command, quoted as libcurl's quote parser reads it.
std::string Quoted(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

class CurlSftpConnection final : public StoreConnection {
  public:
    CurlSftpConnection(SessionContext& session, const StoreLogin& login)
        : login_(login),
          baseUrl_("sftp://" + login.host + ":" + std::to_string(login.port)),
          knownHosts_(SshFile("known_hosts")),
          transfer_(session) {}

    bool LogIn() { return BeginLogIn() && FinishLogIn(); }
    // LogIn in two steps, for several connections at once.
    bool BeginLogIn();
    bool FinishLogIn();
    UserText FailureReason() const override {
        return hostKeyProblem_.empty() ? transfer_.FailureReason() : hostKeyProblem_;
    }
    void SetCurrentDirectory(const std::string& dir) override;
    std::unique_ptr<RemoteFile> OpenFileForWrite(const std::string& name, uint64_t size) override {
        auto pending = StartFileForWrite(name, size);
        return pending ? pending->Await() : nullptr;
    }
    std::unique_ptr<PendingRemoteFile> StartFileForWrite(const std::string& name,
                                                         uint64_t size) override;
    DeleteOutcome DeleteFile(const std::string& name) override;
    ConnectionFigures Figures() const override { return loginFigures_; }

  private:
    bool SetRequest(const std::string& path, bool upload);
    std::string PathOf(const std::string& name) const { return folder_ + name; }
    // The path as the server's own commands take it: "/~/" is the home the session
    // starts in.
    std::string CommandPathOf(const std::string& name) const {
        const std::string path = PathOf(name);
        return path.starts_with("/~/") ? path.substr(3) : path;
    }
    static int OnHostKey(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match,
                         void* self);

    const StoreLogin login_;
    const std::string baseUrl_;
    const std::string knownHosts_;
    std::string folder_ = "/~/";  // ends in '/'; the user's home until changed
    UserText hostKeyProblem_;
    Slist quote_;
    CurlTransfer transfer_;
    ConnectionFigures loginFigures_;
    std::chrono::steady_clock::time_point begun_;  // of the login
};

// Only a key the user's known_hosts holds for the host is accepted: never a new one
// taken on trust, nor a changed one.
int CurlSftpConnection::OnHostKey(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match,
                                  void* self) {
    auto& connection = *static_cast<CurlSftpConnection*>(self);
    if (match == CURLKHMATCH_OK) {
        return CURLKHSTAT_FINE;
    }
    connection.hostKeyProblem_ = {
        match == CURLKHMATCH_MISMATCH
            ? QUINDLE_TEXT("The server's host key is not the one ~/.ssh/known_hosts holds for it.")
            : QUINDLE_TEXT("The server's host key is not in ~/.ssh/known_hosts (connect once "
                           "with ssh to check and keep it)."),
        {}};
    return CURLKHSTAT_REJECT;
}

bool CurlSftpConnection::SetRequest(const std::string& path, bool upload) {
    CURL* easy = transfer_.Easy();
    if (!easy || knownHosts_.empty()) {
        return false;
    }
    const std::string url = baseUrl_ + EscapedPath(path);
    const std::string key = SshFile("id_rsa");
    const std::string publicKey = key + ".pub";
    return curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "sftp") == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_USERNAME, login_.user.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PASSWORD, login_.password.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_KEYPASSWD, login_.password.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_SSH_AUTH_TYPES,
                            long{CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_PASSWORD |
                                 CURLSSH_AUTH_KEYBOARD}) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_SSH_PRIVATE_KEYFILE, key.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_SSH_PUBLIC_KEYFILE, publicKey.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_SSH_KNOWNHOSTS, knownHosts_.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_SSH_KEYFUNCTION, &OnHostKey) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_SSH_KEYDATA, this) == CURLE_OK &&
           // The SSH connection is the server's own: no proxy's tunnel stands between.
           curl_easy_setopt(easy, CURLOPT_UPLOAD, upload ? 1L : 0L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOBODY, upload ? 0L : 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_QUOTE, quote_.get()) == CURLE_OK;
}

bool CurlSftpConnection::BeginLogIn() {
    begun_ = std::chrono::steady_clock::now();
    const std::string odd = NotARegularFile({"known_hosts", "id_rsa", "id_rsa.pub"});
    if (!odd.empty()) {
        hostKeyProblem_ = {QUINDLE_TEXT("%1 is not a regular file."), {odd}};
        return false;
    }
    if (!SetRequest(folder_, false) || !transfer_.Begin()) {
        if (knownHosts_.empty()) {
            hostKeyProblem_ = {
                QUINDLE_TEXT("No ~/.ssh/known_hosts can be found to check the server with."), {}};
        }
        return false;
    }
    return true;
}

bool CurlSftpConnection::FinishLogIn() {
    const auto begun = begun_;
    const bool loggedIn = transfer_.RunToEnd();
    loginFigures_ =
        FiguresOf(transfer_.Easy(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
    transfer_.Detach();
    return loggedIn;
}

void CurlSftpConnection::SetCurrentDirectory(const std::string& dir) {
    if (dir.empty() || HasControlCharacters(dir)) {
        return;
    }
    folder_ = dir.starts_with('/') ? dir : "/~/" + dir;
    if (!folder_.ends_with('/')) {
        folder_ += '/';
    }
}

std::unique_ptr<PendingRemoteFile> CurlSftpConnection::StartFileForWrite(const std::string& name,
                                                                         uint64_t size) {
    if (name.empty() || HasControlCharacters(name) || name.find('/') != std::string::npos) {
        return nullptr;
    }
    transfer_.Detach();
    quote_.reset();
    auto file = std::make_unique<CurlStoreFile>(transfer_, StoreEnd::EndOfBody);
    CURL* easy = transfer_.Easy();
    if (!SetRequest(PathOf(name), true) ||
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlStoreFile::OnRead) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_READDATA, file.get()) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, static_cast<long>(kStageBytes)) !=
            CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size)) !=
            CURLE_OK) {
        return nullptr;
    }
    if (!file->Begin()) {
        return nullptr;
    }
    return std::make_unique<PendingCurlFile>(std::move(file), nullptr);
}

DeleteOutcome CurlSftpConnection::DeleteFile(const std::string& name) {
    transfer_.Detach();
    quote_ = MakeSlist({"rm " + Quoted(CommandPathOf(name))});
    if (!quote_ || !SetRequest(folder_, false) || !transfer_.Begin()) {
        return {true, std::nullopt};
    }
    const bool removed = transfer_.RunToEnd();
    transfer_.Detach();
    quote_.reset();
    if (removed) {
        return {};
    }
    // Refused: a file that is not there (the server dropped what it did not get
    // whole) is not left behind.
    if (!SetRequest(PathOf(name), false) || !transfer_.Begin()) {
        return {true, std::nullopt};
    }
    transfer_.RunToEnd();
    const bool gone = transfer_.Done() && transfer_.Result() == CURLE_REMOTE_FILE_NOT_FOUND;
    transfer_.Detach();
    return {!gone, std::nullopt};
}

}  // namespace

std::unique_ptr<StoreConnection> ConnectCurlSftp(SessionContext& session, const StoreLogin& login) {
    return LoggedIn<CurlSftpConnection>(session, login);
}

std::vector<std::unique_ptr<StoreConnection>> ConnectCurlSftpTogether(SessionContext& session,
                                                                      const StoreLogin& login,
                                                                      size_t count) {
    return LoggedInTogether<CurlSftpConnection>(session, login, count);
}

}  // namespace quindle::curl
