// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_download.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "adapters/curl/curl_failure.h"
#include "adapters/curl/curl_figures.h"
#include "adapters/curl/curl_setup.h"
#include "adapters/curl/ftp_text.h"
#include "adapters/curl/tcp_acknowledged.h"
#include "base/ascii_text.h"

namespace quindle::curl {

namespace {

// curl reads the socket in pieces of up to this size (its default of 16 KiB cost a
// recvfrom and a poll per 16 KiB on a fast link) and hands them on in pieces of at
// most 16 KiB. Measured on loopback, 256 KiB was faster than 128 KiB and 512 KiB:
// with the body buffer beside it, the bytes still fit in a core's cache.
constexpr long kReceiveBufferBytes = 256 * 1024;
// The body waits here until the reader takes it; when it is full the transfer
// pauses, so memory stays bounded however fast the server sends. It holds a whole
// socket read: curl is driven only once the reader has emptied it, so a read never
// pauses halfway (curl would keep a copy of the rest).
constexpr size_t kBodyBufferBytes = kReceiveBufferBytes;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// Whether curl will fetch the address over FTP (a scheme it guesses included).
bool IsFtpAddress(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    char* scheme = nullptr;
    if (!parsed ||
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        return false;
    }
    const std::unique_ptr<char, CurlTextDeleter> owned(scheme);
    return EqualsIgnoringAsciiCase(scheme, "ftp");
}

class CurlUrlHandle final : public UrlHandle {
  public:
    explicit CurlUrlHandle(SessionContext& session)
        : transfer_(session), buffer_(kBodyBufferBytes) {}

    // Sends the request; Open also waits for the answer.
    bool Begin(const std::string& typed, const std::string& agent);
    bool Open(const std::string& typed, const std::string& agent);
    bool AwaitAnswer() override;
    ReadResult Read(std::span<std::byte> buffer) override { return Take(buffer, true); }
    ReadResult ReadDiscarding(std::span<std::byte> scratch) override {
        return Take(scratch, false);
    }
    ReadResult ReadArrived() override;
    ConnectionFigures Figures() const override {
        return FiguresOf(transfer_.Easy(), FirstByteSeconds(transfer_.Easy()));
    }
    std::optional<uint64_t> MicrosecondsSinceRequest() const override;
    std::optional<TcpFigures> Tcp() const override {
        const curl_socket_t socket = transfer_.NewestSocket();
        return socket == CURL_SOCKET_BAD || transfer_.Done() ? std::nullopt
                                                             : TcpFiguresOf(socket, true);
    }
    UserText FailureReason() const override {
        if (busy_) {
            return BusyReason(statusLine_);
        }
        // A reset after the answer began is no reply missing: the data broke off.
        if (headersDone_ && transfer_.Done() && transfer_.Result() == CURLE_RECV_ERROR) {
            return {QUINDLE_TEXT("The connection broke off before the end of the data."), {}};
        }
        // An error page is read and timed like the file, and said for what it is.
        if (headersDone_ && transfer_.Succeeded() && (status_ < 200 || status_ >= 300)) {
            return {QUINDLE_TEXT("The server answered %1 instead of the file."), {statusLine_}};
        }
        return transfer_.FailureReason(refusal_);
    }

  private:
    // The next block of at most buffer.size() bytes, copied into buffer when asked.
    ReadResult Take(std::span<std::byte> buffer, bool copy);
    // From here on the body is only counted as it comes, never held: the transfer never
    // pauses, which cost curl a copy of what it held back each time. For a reader that
    // does not need the bytes themselves.
    void CountOnly();
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnRequest(void* self, char*, char*, int, int);
    // False ends the transfer: the server is too busy to send the file.
    bool NoteHeaderLine(std::string_view line);
    size_t Available() const { return end_ - begin_; }
    bool Ready() const { return headersDone_ || Available() > 0; }

    Slist requestHeaders_;  // outlives the transfer that points at it
    CurlTransfer transfer_;
    std::vector<std::byte> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    // Read without its bytes (ReadDiscarding, ReadArrived): counted here, not kept.
    bool countOnly_ = false;
    size_t counted_ = 0;

    // The final response's headers have ended (a redirect's do not count).
    bool headersDone_ = false;
    bool inHttpHeaders_ = false;
    bool redirecting_ = false;
    bool busy_ = false;
    int status_ = 0;
    std::string statusLine_;  // of the final answer, without its version: "404 Not Found"
    std::string refusal_;     // an FTP server's last refusal (a 426 after the body), for the user
    // The last request (a redirect's next one included) went out here.
    std::optional<std::chrono::steady_clock::time_point> requestSentAt_;
};

bool CurlUrlHandle::Begin(const std::string& typed, const std::string& agent) {
    requestHeaders_ = NoCacheHeaders();
    CURL* easy = transfer_.Easy();
    if (!easy || !requestHeaders_) {
        return false;
    }
    const std::string url = WithSpacesEncoded(typed);
    // No proxy is set here: curl takes http_proxy, https_proxy, ftp_proxy, all_proxy
    // and no_proxy from the environment, which is this platform's system proxy. An
    // FTP address goes through an HTTP proxy's CONNECT tunnel, so that the proxy is
    // never handed the login inside it.
    const bool configured =
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        // Each fetch on a connection of its own, never one another left idle: with
        // several at once, each is a TCP flow of its own.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, IsFtpAddress(url) ? 1L : 0L) == CURLE_OK &&
        SetCertificateAuthorities(easy) &&
        // What crossed the wire is what counts: a transfer coding (gzip, chunked) is
        // handed over as it came, never decoded into more bytes than arrived. curl
        // still reads the chunks to find the end of the body.
        curl_easy_setopt(easy, CURLOPT_HTTP_TRANSFER_DECODING, 0L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders_.get()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlUrlHandle::OnBody) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlUrlHandle::OnHeader) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlUrlHandle::OnRequest) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes) == CURLE_OK;
    return configured && transfer_.Begin();
}

bool CurlUrlHandle::Open(const std::string& typed, const std::string& agent) {
    return Begin(typed, agent) && AwaitAnswer();
}

bool CurlUrlHandle::AwaitAnswer() {
    if (!transfer_.RunUntil([this] { return Ready(); })) {
        return false;
    }
    // A transfer that broke after its headers still opens; the reads report the break.
    return Ready() || transfer_.Succeeded();
}

ReadResult CurlUrlHandle::Take(std::span<std::byte> buffer, bool copy) {
    if (!copy) {
        CountOnly();
    }
    for (;;) {
        if (counted_ > 0) {
            const size_t n = std::min(buffer.size(), counted_);
            counted_ -= n;
            return {true, n};
        }
        if (Available() > 0) {
            const size_t n = std::min(buffer.size(), Available());
            if (copy) {
                std::memcpy(buffer.data(), buffer_.data() + begin_, n);
            }
            begin_ += n;
            if (begin_ == end_) {
                begin_ = end_ = 0;
                transfer_.Resume();
            }
            return {true, n};
        }
        if (transfer_.Done()) {
            return {transfer_.Succeeded(), 0};
        }
        if (!transfer_.RunUntil([this] { return Available() > 0 || counted_ > 0; })) {
            return {false, 0};
        }
    }
}

void CurlUrlHandle::CountOnly() {
    if (!countOnly_) {
        countOnly_ = true;
        counted_ += Available();
        begin_ = end_ = 0;
        transfer_.Resume();
    }
}

ReadResult CurlUrlHandle::ReadArrived() {
    CountOnly();
    if (counted_ > 0) {
        const size_t n = counted_;
        counted_ = 0;
        return {true, n};
    }
    if (transfer_.Done()) {
        return {transfer_.Succeeded(), 0};
    }
    ReadResult nothingYet{true, 0};
    nothingYet.pending = true;
    return nothingYet;
}

size_t CurlUrlHandle::OnBody(char* data, size_t size, size_t count, void* self) {
    auto& handle = *static_cast<CurlUrlHandle*>(self);
    const size_t bytes = size * count;
    if (handle.countOnly_) {
        handle.counted_ += bytes;
        return bytes;
    }
    if (handle.end_ + bytes > handle.buffer_.size()) {
        if (handle.end_ > 0) {
            handle.transfer_.NotePaused();
            return CURL_WRITEFUNC_PAUSE;  // curl keeps the piece and hands it again later
        }
        handle.buffer_.resize(bytes);  // a piece larger than the whole buffer; never stall on it
    }
    std::memcpy(handle.buffer_.data() + handle.end_, data, bytes);
    handle.end_ += bytes;
    return bytes;
}

std::optional<uint64_t> CurlUrlHandle::MicrosecondsSinceRequest() const {
    if (!requestSentAt_) {
        return std::nullopt;
    }
    const auto age = std::chrono::steady_clock::now() - *requestSentAt_;
    return std::chrono::duration_cast<std::chrono::microseconds>(age).count();
}

// Called once the connection is made (or reused), just before the request goes out.
int CurlUrlHandle::OnRequest(void* self, char*, char*, int, int) {
    static_cast<CurlUrlHandle*>(self)->requestSentAt_ = std::chrono::steady_clock::now();
    return CURL_PREREQFUNC_OK;
}

size_t CurlUrlHandle::OnHeader(char* data, size_t size, size_t count, void* self) {
    const bool goOn =
        static_cast<CurlUrlHandle*>(self)->NoteHeaderLine(std::string_view(data, size * count));
    return goOn ? size * count : 0;
}

bool CurlUrlHandle::NoteHeaderLine(std::string_view line) {
    if (!inHttpHeaders_ && FtpReplyCode(line) >= 400) {
        refusal_ = std::string(line);
    } else if (line.starts_with("HTTP/")) {
        inHttpHeaders_ = true;
        redirecting_ = false;
        status_ = HttpStatusCode(line);
        statusLine_ = ShownStatus(line);
        busy_ = IsBusyStatus(status_);
    } else if (inHttpHeaders_ && (line == "\r\n" || line == "\n")) {
        inHttpHeaders_ = false;
        // 1xx answers and redirects that curl follows are not the final response.
        if (status_ >= 200 && !redirecting_) {
            headersDone_ = true;
        }
    } else if (inHttpHeaders_ && status_ / 100 == 3 &&
               StartsWithIgnoringAsciiCase(line, "location:")) {
        redirecting_ = true;
    }
    return !busy_;
}

}  // namespace

std::unique_ptr<UrlHandle> OpenCurlUrl(SessionContext& session, const std::string& url) {
    auto handle = std::make_unique<CurlUrlHandle>(session);
    if (!handle->Open(url, session.agent)) {
        session.lastFailure = handle->FailureReason();
        return nullptr;
    }
    return handle;
}

std::unique_ptr<UrlHandle> StartCurlUrl(SessionContext& session, const std::string& url) {
    auto handle = std::make_unique<CurlUrlHandle>(session);
    if (!handle->Begin(url, session.agent)) {
        return nullptr;
    }
    return handle;
}

}  // namespace quindle::curl
