// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/curl_failure.h"

namespace quindle::curl {

namespace {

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

// "Failed to connect to 127.0.0.1 port 1 after 0 ms: ..." gives "127.0.0.1 port 1".
std::string ConnectTarget(std::string_view text) {
    constexpr std::string_view kFailed = "Failed to connect to ";
    const size_t start = text.find(kFailed);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = text.substr(start + kFailed.size());
    return std::string(rest.substr(0, std::min(rest.find(" after "), rest.find(':'))));
}

// The name in quotes in "Protocol "ftp" not supported ...".
std::string QuotedName(std::string_view text) {
    const size_t open = text.find('"');
    const size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
    if (close == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(open + 1, close - open - 1));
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

}  // namespace

std::string FailureReasonOf(CURLcode code, std::string_view errorText) {
    constexpr std::string_view kCertificate = "SSL certificate problem: ";
    switch (code) {
        case CURLE_OK:
            return {};
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "The proxy's name could not be found.";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "The server's name could not be found.";
        case CURLE_COULDNT_CONNECT: {
            const std::string target = ConnectTarget(errorText);
            return target.empty() ? "Nothing accepted the connection."
                                  : "Nothing accepted the connection at " + target + ".";
        }
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_ABORTED_BY_CALLBACK:
            return kNoAnswerInTime;
        case CURLE_PEER_FAILED_VERIFICATION: {
            const size_t at = errorText.find(kCertificate);
            const std::string_view detail = at == std::string_view::npos
                                                ? errorText
                                                : errorText.substr(at + kCertificate.size());
            return Sentence("The server's certificate is not trusted: " + std::string(detail));
        }
        case CURLE_SSL_CONNECT_ERROR: {
            // OpenSSL's text ends in its reason: "...:SSL routines::wrong version number".
            const size_t last = errorText.rfind("::");
            const std::string_view detail =
                last == std::string_view::npos ? errorText : errorText.substr(last + 2);
            return Sentence("The secure connection could not be made: " + std::string(detail));
        }
        case CURLE_UPLOAD_FAILED: {
            // "Failed FTP upload: 553": the reply the server refused the store with.
            const size_t colon = errorText.rfind(": ");
            return colon == std::string_view::npos
                       ? "The server refused to store the file."
                       : "The server refused to store the file (" +
                             std::string(errorText.substr(colon + 2)) + ").";
        }
        case CURLE_LOGIN_DENIED:
            return "The server refused the user name or password.";
        case CURLE_REMOTE_ACCESS_DENIED:
            return "The server refused access.";
        case CURLE_TOO_MANY_REDIRECTS:
            return "The address redirects too many times.";
        case CURLE_GOT_NOTHING:
            return "The server closed the connection without an answer.";
        case CURLE_RECV_ERROR:
            // Closed before it read the request: a reset or an empty reply, by timing.
            if (errorText.find("reset by peer") != std::string_view::npos) {
                return "The server closed the connection without an answer.";
            }
            break;
        case CURLE_UNSUPPORTED_PROTOCOL: {
            const std::string scheme = QuotedName(errorText);
            return scheme.empty() ? "The address's scheme is not supported."
                                  : "The scheme \"" + scheme + "\" is not supported here.";
        }
        default:
            break;
    }
    return Sentence(errorText.empty() ? std::string(curl_easy_strerror(code))
                                      : WithoutTiming(errorText));
}

}  // namespace quindle::curl
