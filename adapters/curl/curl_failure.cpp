// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_failure.h"

#include <algorithm>
#include <string>

namespace quindle::curl {

namespace {

// OpenSSL's X509_V_ERR_CERT_NOT_YET_VALID and X509_V_ERR_CERT_HAS_EXPIRED, without its
// headers in this file.
constexpr long kCertificateNotYetValid = 9;
constexpr long kCertificateExpired = 10;

constexpr size_t kLongestReply = 200;

// A text the client gave in its own words, shown as it is (nothing to translate),
// but for what would act on a terminal: curl's words may quote the server's.
UserText Verbatim(const std::string& text) {
    return {"%1", {ShownReply(text)}};
}

// curl's text without the timing it adds ("... after 3 ms: ..."), so that the same
// cause always reads the same.
std::string WithoutTiming(std::string_view text) {
    const size_t after = text.find(" after ");
    const size_t colon = after == std::string_view::npos ? after : text.find(": ", after);
    if (colon == std::string_view::npos) {
        return std::string(text);
    }
    return std::string(text.substr(0, after)) + std::string(text.substr(colon));
}

// What follows prefix in text, up to the end or one of the stops; empty when text
// does not hold prefix.
std::string After(std::string_view text, std::string_view prefix, std::string_view stops = "") {
    const size_t start = text.find(prefix);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = text.substr(start + prefix.size());
    return std::string(rest.substr(0, rest.find_first_of(stops)));
}

// "Failed to connect to 127.0.0.1 port 1 after 0 ms: ..." gives 127.0.0.1 and 1.
UserText RefusedConnection(std::string_view text) {
    std::string target = After(text, "Failed to connect to ", ":");
    target = target.substr(0, target.find(" after "));
    const size_t port = target.rfind(" port ");
    if (port == std::string::npos) {
        return {QUINDLE_TEXT("Nothing accepted the connection."), {}};
    }
    return {QUINDLE_TEXT("Nothing accepted the connection at %1 port %2."),
            {target.substr(0, port), target.substr(port + 6)}};
}

// "Could not resolve host: example.invalid" gives the name.
UserText NameNotFound(std::string_view text, bool proxy) {
    const std::string name = After(text, proxy ? "resolve proxy: " : "resolve host: ", " ");
    if (proxy) {
        return name.empty()
                   ? UserText{QUINDLE_TEXT("The proxy's name could not be found."), {}}
                   : UserText{QUINDLE_TEXT("The proxy name %1 could not be found."), {name}};
    }
    return name.empty() ? UserText{QUINDLE_TEXT("The server's name could not be found."), {}}
                        : UserText{QUINDLE_TEXT("The server name %1 could not be found."), {name}};
}

std::string WithoutFullStop(std::string text) {
    while (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

UserText CertificateProblem(const FailureFacts& facts) {
    if (facts.certificateVerdict == kCertificateExpired ||
        facts.errorText.find("certificate has expired") != std::string_view::npos) {
        return {QUINDLE_TEXT("The server's certificate has expired."), {}};
    }
    if (facts.certificateVerdict == kCertificateNotYetValid) {
        return {QUINDLE_TEXT("The server's certificate is not valid yet."), {}};
    }
    // OpenSSL's words for the rest: "self-signed certificate", "unable to get local
    // issuer certificate", or curl's of a name that does not match.
    std::string detail = After(facts.errorText, "SSL certificate problem: ");
    if (detail.empty()) {
        detail = std::string(facts.errorText);
    }
    return {QUINDLE_TEXT("The server's certificate is not trusted: %1."),
            {WithoutFullStop(std::move(detail))}};
}

std::string Sentence(std::string text) {
    if (text.empty()) {
        return text;
    }
    if (text.front() >= 'a' && text.front() <= 'z') {
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    }
    if (text.back() != '.') {
        text += '.';
    }
    return text;
}

// A refusal in the server's words where it gave them, else in ours.
UserText Refused(const FailureFacts& facts, const char* withReply, UserText without) {
    if (facts.refusal.empty()) {
        return without;
    }
    return {withReply, {ShownReply(facts.refusal)}};
}

}  // namespace

// The length of a UTF-8 sequence at the start of text that a terminal or a bidi
// renderer acts on: a C1 control (U+0080 to U+009F, "\xc2\x80" to "\xc2\x9f"), or
// an override or isolate of the writing direction (U+202A to U+202E, U+2066 to
// U+2069), which turns what follows around; 0 for anything else.
size_t ActingSequenceAt(std::string_view text) {
    const auto byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : 0; };
    if (byte(0) == 0xc2 && byte(1) >= 0x80 && byte(1) <= 0x9f) {
        return 2;
    }
    if (byte(0) == 0xe2 && ((byte(1) == 0x80 && byte(2) >= 0xaa && byte(2) <= 0xae) ||
                            (byte(1) == 0x81 && byte(2) >= 0xa6 && byte(2) <= 0xa9))) {
        return 3;
    }
    return 0;
}

std::string ShownReply(std::string_view line) {
    std::string shown;
    const std::string_view kept = line.substr(0, kLongestReply);
    for (size_t i = 0; i < kept.size(); ++i) {
        const char c = kept[i];
        if (const size_t acting = ActingSequenceAt(kept.substr(i))) {
            i += acting - 1;
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            shown += c;
        } else if (c == '\t') {
            shown += ' ';
        }
    }
    while (!shown.empty() && shown.back() == ' ') {
        shown.pop_back();
    }
    return line.size() > kLongestReply ? shown + "..." : shown;
}

std::string ShownStatus(std::string_view statusLine) {
    return ShownReply(statusLine.substr(std::min(statusLine.find(' ') + 1, statusLine.size())));
}

bool IsBusyStatus(int code) {
    return code == 503 || code == 429;
}

UserText BusyReason(const std::string& shownStatus) {
    return {QUINDLE_TEXT("The server is busy: %1."), {shownStatus}};
}

UserText NoAnswerInTime() {
    return {QUINDLE_TEXT("The server did not answer in time."), {}};
}

UserText FailureReasonOf(const FailureFacts& facts) {
    const std::string_view text = facts.errorText;
    switch (facts.code) {
        case CURLE_OK:
            return {};
        case CURLE_COULDNT_RESOLVE_PROXY:
            return NameNotFound(text, true);
        case CURLE_COULDNT_RESOLVE_HOST:
            return NameNotFound(text, false);
        case CURLE_COULDNT_CONNECT:
            return RefusedConnection(text);
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_ABORTED_BY_CALLBACK:
            return NoAnswerInTime();
        case CURLE_PEER_FAILED_VERIFICATION:
            return CertificateProblem(facts);
        case CURLE_SSL_CONNECT_ERROR: {
            // OpenSSL's text ends in its reason: "...:SSL routines::wrong version number".
            const size_t last = text.rfind("::");
            const std::string_view detail =
                last == std::string_view::npos ? text : text.substr(last + 2);
            return {QUINDLE_TEXT("The secure connection could not be made: %1."),
                    {WithoutFullStop(std::string(detail))}};
        }
        case CURLE_UPLOAD_FAILED: {
            // "Failed FTP upload: 553": the code the server refused the store with.
            const size_t colon = text.rfind(": ");
            UserText ours =
                colon == std::string_view::npos
                    ? UserText{QUINDLE_TEXT("The server refused to store the file."), {}}
                    : UserText{QUINDLE_TEXT("The server refused to store the file (%1)."),
                               {std::string(text.substr(colon + 2))}};
            return Refused(facts, QUINDLE_TEXT("The server refused to store the file: %1"),
                           std::move(ours));
        }
        case CURLE_PARTIAL_FILE:
            // The server's last word after the data was not that it completed it.
            if (!facts.refusal.empty()) {
                return {QUINDLE_TEXT("The server did not complete the transfer: %1"),
                        {ShownReply(facts.refusal)}};
            }
            break;
        case CURLE_LOGIN_DENIED:
            return Refused(facts, QUINDLE_TEXT("The server refused the login: %1"),
                           {QUINDLE_TEXT("The server refused the user name or password."), {}});
        case CURLE_REMOTE_ACCESS_DENIED:
            return Refused(facts, QUINDLE_TEXT("The server refused access: %1"),
                           {QUINDLE_TEXT("The server refused access."), {}});
        case CURLE_TOO_MANY_REDIRECTS:
            return {QUINDLE_TEXT("The address redirects too many times."), {}};
        case CURLE_GOT_NOTHING:
            return {QUINDLE_TEXT("The server closed the connection without an answer."), {}};
        case CURLE_RECV_ERROR:
            // Closed before it read the request: a reset or an empty reply, by timing.
            if (text.find("reset by peer") != std::string_view::npos) {
                return {QUINDLE_TEXT("The server closed the connection without an answer."), {}};
            }
            break;
        case CURLE_UNSUPPORTED_PROTOCOL: {
            const std::string scheme = After(text, "\"", "\"");
            return scheme.empty()
                       ? UserText{QUINDLE_TEXT("The address's scheme is not supported."), {}}
                       : UserText{QUINDLE_TEXT("The scheme \"%1\" is not supported here."),
                                  {scheme}};
        }
        default:
            break;
    }
    return Verbatim(
        Sentence(text.empty() ? std::string(curl_easy_strerror(facts.code)) : WithoutTiming(text)));
}

}  // namespace quindle::curl
