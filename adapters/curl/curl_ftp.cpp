// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_ftp.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "adapters/curl/curl_failure.h"
#include "adapters/curl/curl_figures.h"
#include "adapters/curl/curl_login.h"
#include "adapters/curl/curl_setup.h"
#include "adapters/curl/curl_store_file.h"
#include "adapters/curl/ftp_text.h"
#include "base/ascii_text.h"

namespace quindle::curl {

namespace {

// The replies of the server that the connection acts on.
struct FtpReplies {
    bool storeAccepted = false;
    std::string lastDirectory;
    std::optional<std::chrono::steady_clock::time_point> loggedInAt;  // the 230 reply
    std::optional<uint64_t> fileSize;                                 // a 213 reply to SIZE
    int lastCode = 0;         // of the last reply: after a store's data, its verdict
    std::string lastLine;     // and its line, for the user
    int lastRefusal = 0;      // the code of the last 4xx or 5xx reply
    std::string refusalLine;  // and its line, for the user, until the next request

    static size_t OnLine(char* data, size_t size, size_t count, void* self) {
        const std::string_view line(data, size * count);
        auto& replies = *static_cast<FtpReplies*>(self);
        const int code = FtpReplyCode(line);
        if (code != 0) {
            replies.lastCode = code;
            replies.lastLine = ShownReply(line);
        }
        if (code >= 400) {
            replies.lastRefusal = code;
            replies.refusalLine = ShownReply(line);
        }
        if (code == 213) {
            replies.fileSize = SizeOfSizeReply(line);
        } else if (code == 125 || code == 150) {
            replies.storeAccepted = true;  // the server is ready to receive the file
        } else if (auto directory = DirectoryOfPwdReply(line)) {
            replies.lastDirectory = *directory;
        } else if (code == 230 && !replies.loggedInAt) {
            replies.loggedInAt = std::chrono::steady_clock::now();
        }
        return size * count;
    }
};

// A file name that an FTP command carries as typed.
bool IsUsableName(const std::string& name) {
    return !name.empty() && !HasControlCharacters(name);
}

// The command after a change to directory, when there is one; "*" lets the command
// go on in the current directory when the change fails.
std::vector<std::string> CommandsIn(const std::string& directory, std::string command) {
    std::vector<std::string> commands;
    if (!directory.empty()) {
        commands.push_back("*CWD " + directory);
    }
    commands.push_back(std::move(command));
    return commands;
}

// A SIZE after a change to directory; in binary mode, as servers answer SIZE only in
// that mode (a new login starts in ASCII).
std::vector<std::string> SizeCommandsIn(const std::string& directory, std::string size) {
    std::vector<std::string> commands = CommandsIn(directory, "*TYPE I");
    commands.push_back(std::move(size));
    return commands;
}

class CurlFtpConnection final : public StoreConnection {
  public:
    CurlFtpConnection(SessionContext& session, const StoreLogin& login)
        : login_(login),
          baseUrl_("ftp://" + login.host + ":" + std::to_string(login.port) + "/"),
          transfer_(session) {}

    bool LogIn() { return BeginLogIn() && FinishLogIn(); }
    // LogIn in two steps, for several connections at once.
    bool BeginLogIn();
    bool FinishLogIn();
    UserText FailureReason() const override;
    void SetCurrentDirectory(const std::string& dir) override;
    std::unique_ptr<RemoteFile> OpenFileForWrite(const std::string& name, uint64_t size) override {
        auto pending = StartFileForWrite(name, size);
        return pending ? pending->Await() : nullptr;
    }
    std::unique_ptr<PendingRemoteFile> StartFileForWrite(const std::string& name,
                                                         uint64_t size) override;
    DeleteOutcome DeleteFile(const std::string& name) override;
    ConnectionFigures Figures() const override { return loginFigures_; }
    bool ThroughProxy() const override { return throughProxy_; }

  private:
    bool SetRequest(const std::string& url, bool upload, curl_slist* prequote, curl_slist* quote);
    // The server kept the file: the transfer ended well and its last word was 226 or
    // 250. Any other (426 for a data connection it did not trust, 451, 452, 552) is
    // a file thrown away, whatever curl made of it.
    bool StoreConfirmed() const {
        return transfer_.Succeeded() && (replies_.lastCode == 226 || replies_.lastCode == 250);
    }
    // Sends the commands on the connection (logging in again if it is gone); false
    // when a command without "*" was refused or the request failed.
    bool RunCommands(const std::vector<std::string>& commands);

    const StoreLogin login_;
    const std::string baseUrl_;
    std::string directory_;       // where stores go; applied before each store
    std::string storeDirectory_;  // the absolute directory the last store went to
    Slist prequote_;              // the lists outlive the transfer that points at them
    Slist quote_;
    FtpReplies replies_;
    CurlTransfer transfer_;
    ConnectionFigures loginFigures_;
    std::chrono::steady_clock::time_point begun_;  // of the login
    bool throughProxy_ = false;
    bool storing_ = false;  // the last request was a store
};

UserText CurlFtpConnection::FailureReason() const {
    // The server's verdict on a store, which curl took for success.
    if (storing_ && transfer_.Succeeded() && !StoreConfirmed() && !replies_.lastLine.empty()) {
        return {QUINDLE_TEXT("The server did not complete the transfer: %1"), {replies_.lastLine}};
    }
    return transfer_.FailureReason(replies_.refusalLine);
}

bool CurlFtpConnection::SetRequest(const std::string& url, bool upload, curl_slist* prequote,
                                   curl_slist* quote) {
    CURL* easy = transfer_.Easy();
    if (!easy) {
        return false;
    }
    replies_.refusalLine.clear();
    storing_ = upload;
    // FTPS is explicit TLS (AUTH TLS) on the FTP port, for the login and every data
    // connection, the server's certificate checked as for HTTPS.
    if (FactsOf(login_.protocol).tls &&
        (curl_easy_setopt(easy, CURLOPT_USE_SSL, long{CURLUSESSL_ALL}) != CURLE_OK ||
         !SetCertificateAuthorities(easy))) {
        return false;
    }
    // User and password go to curl apart from the URL, so the password is never part
    // of anything curl might print; nothing here turns curl's tracing on.
    return curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp") == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_USERNAME, login_.user.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PASSWORD, login_.password.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, long{CURLFTPMETHOD_NOCWD}) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_FTP_USE_EPSV, 1L) == CURLE_OK &&
           // Through an HTTP proxy (ftp_proxy, all_proxy) both connections go through
           // CONNECT tunnels: a proxy cannot store a file, and asked for an ftp://
           // address it would be handed the login with it.
           curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &FtpReplies::OnLine) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERDATA, &replies_) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_UPLOAD, upload ? 1L : 0L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOBODY, upload ? 0L : 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PREQUOTE, prequote) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_QUOTE, quote) == CURLE_OK;
}

bool CurlFtpConnection::BeginLogIn() {
    // A request for the login directory without its listing: curl logs in and asks
    // PWD, so a refused login or a silent server shows here and not at the store.
    begun_ = std::chrono::steady_clock::now();
    return SetRequest(baseUrl_, false, nullptr, nullptr) && transfer_.Begin();
}

bool CurlFtpConnection::FinishLogIn() {
    const auto begun = begun_;
    const bool loggedIn = transfer_.RunToEnd();
    std::optional<double> replySeconds;
    if (replies_.loggedInAt) {
        replySeconds = std::chrono::duration<double>(*replies_.loggedInAt - begun).count();
    }
    loginFigures_ = FiguresOf(transfer_.Easy(), replySeconds);
    if (FactsOf(login_.protocol).tls && !loginFigures_.protocol.empty()) {
        loginFigures_.protocol = "ftps";
    }
    // A proxy's CONNECT answer: the connection runs through its tunnel.
    long connectCode = 0;
    throughProxy_ =
        curl_easy_getinfo(transfer_.Easy(), CURLINFO_HTTP_CONNECTCODE, &connectCode) == CURLE_OK &&
        connectCode != 0;
    transfer_.Detach();
    return loggedIn;
}

void CurlFtpConnection::SetCurrentDirectory(const std::string& dir) {
    if (!HasControlCharacters(dir)) {
        directory_ = dir;
    }
}

std::unique_ptr<PendingRemoteFile> CurlFtpConnection::StartFileForWrite(const std::string& name,
                                                                        uint64_t /*size*/) {
    if (!IsUsableName(name)) {
        return nullptr;
    }
    // The store goes on in the login directory when the change fails; the PWD after
    // it says where the file really goes, for the delete.
    transfer_.Detach();
    prequote_ = MakeSlist(CommandsIn(directory_, "PWD"));
    replies_.lastDirectory.clear();

    const StoreEnd end =
        FactsOf(login_.protocol).tls ? StoreEnd::TlsDataConnection : StoreEnd::ShutDataConnection;
    auto file =
        std::make_unique<CurlStoreFile>(transfer_, end, [this] { return StoreConfirmed(); });
    CURL* easy = transfer_.Easy();
    if (!prequote_ ||
        !SetRequest(baseUrl_ + EscapePathSegment(name), true, prequote_.get(), nullptr) ||
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlStoreFile::OnRead) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_READDATA, file.get()) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, static_cast<long>(kStageBytes)) !=
            CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t{-1}) != CURLE_OK) {
        return nullptr;
    }
    replies_.storeAccepted = false;
    replies_.lastCode = 0;
    if (!file->Begin()) {
        return nullptr;
    }
    return std::make_unique<PendingCurlFile>(
        std::move(file), [this] { return replies_.storeAccepted; },
        [this] { storeDirectory_ = replies_.lastDirectory; });
}

bool CurlFtpConnection::RunCommands(const std::vector<std::string>& commands) {
    transfer_.Detach();
    quote_ = MakeSlist(commands);
    if (!quote_ || !SetRequest(baseUrl_, false, nullptr, quote_.get()) || !transfer_.Begin()) {
        return false;
    }
    const bool done = transfer_.RunToEnd();
    transfer_.Detach();
    return done;
}

DeleteOutcome CurlFtpConnection::DeleteFile(const std::string& name) {
    if (!IsUsableName(name)) {
        return {true, std::nullopt};
    }
    // After an abandoned store curl logs in afresh, in the login directory; the
    // absolute directory of the store finds the file from there.
    const std::string& directory = storeDirectory_.empty() ? directory_ : storeDirectory_;
    DeleteOutcome outcome;
    if (throughProxy_) {
        // What the server holds: through a tunnel, the only true count of a store.
        replies_.fileSize.reset();
        RunCommands(SizeCommandsIn(directory, "*SIZE " + name));
        outcome.storedBytes = replies_.fileSize;
    }
    if (RunCommands(CommandsIn(directory, "DELE " + name))) {
        return outcome;
    }
    if (transfer_.Result() == CURLE_COULDNT_CONNECT) {
        return {true, outcome.storedBytes, true};
    }
    // Refused: a file that no longer exists (a server that drops what it did not
    // get whole) is not left behind.
    replies_.lastRefusal = 0;
    outcome.left =
        RunCommands(SizeCommandsIn(directory, "SIZE " + name)) || replies_.lastRefusal != 550;
    return outcome;
}

}  // namespace

std::unique_ptr<StoreConnection> ConnectCurlFtp(SessionContext& session, const StoreLogin& login) {
    return LoggedIn<CurlFtpConnection>(session, login);
}

std::vector<std::unique_ptr<StoreConnection>> ConnectCurlFtpTogether(SessionContext& session,
                                                                     const StoreLogin& login,
                                                                     size_t count) {
    return LoggedInTogether<CurlFtpConnection>(session, login, count);
}

}  // namespace quindle::curl
