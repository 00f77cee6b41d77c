// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/curl/metrics_push.h"

#include "adapters/curl/curl_failure.h"
#include "adapters/curl/curl_setup.h"
#include "adapters/curl/curl_transfer.h"
#include "base/agent_name.h"

namespace quindle {

namespace {

bool IsPlainWord(const std::string& value) {
    if (value.empty()) {
        return false;
    }
    for (const char c : value) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// RFC 4648's URL-safe alphabet, with its padding, as the Pushgateway reads it.
std::string Base64Url(const std::string& value) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    for (size_t i = 0; i < value.size(); i += 3) {
        uint32_t group = static_cast<unsigned char>(value[i]) << 16;
        const size_t left = value.size() - i;
        if (left > 1) {
            group |= static_cast<unsigned char>(value[i + 1]) << 8;
        }
        if (left > 2) {
            group |= static_cast<unsigned char>(value[i + 2]);
        }
        for (size_t k = 0; k < 4; ++k) {
            text += k <= left ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return text.empty() ? "=" : text;  // the gateway's form of an empty value
}

std::string Segment(const std::string& name, const std::string& value) {
    return IsPlainWord(value) ? "/" + name + "/" + value
                              : "/" + name + "@base64/" + Base64Url(value);
}

}  // namespace

std::string GroupingPath(const std::string& job, const std::string& instance) {
    return "/metrics" + Segment("job", job) + Segment("instance", instance);
}

std::optional<UserText> PushMetrics(const MetricsPush& push) {
    if (!curl::CurlGlobalInitDone()) {
        return UserText{QUINDLE_TEXT("The internet client could not start."), {}};
    }
    const auto giveUpAt = std::chrono::steady_clock::now() + push.timeout;
    curl::SessionContext session{{},
                                 curl::MultiPtr(curl_multi_init()),
                                 kAgentName,
                                 [&] { return std::chrono::steady_clock::now() < giveUpAt; },
                                 {}};
    const curl::Slist headers =
        curl::MakeSlist({"Content-Type: text/plain; version=0.0.4; charset=utf-8"});
    if (!session.multi || !headers) {
        return UserText{QUINDLE_TEXT("The internet client could not start."), {}};
    }
    std::string base = push.gatewayUrl;
    while (base.ends_with('/')) {
        base.pop_back();
    }
    const std::string url = base + GroupingPath(push.job, push.instance);
    curl::CurlTransfer transfer(session);
    CURL* easy = transfer.Easy();
    const bool login = !push.user.empty();
    const bool configured =
        easy && curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, push.body.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(push.body.size())) == CURLE_OK &&
        curl::SetCertificateAuthorities(easy) &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kAgentName) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK &&
        (!login || (curl_easy_setopt(easy, CURLOPT_USERNAME, push.user.c_str()) == CURLE_OK &&
                    curl_easy_setopt(easy, CURLOPT_PASSWORD, push.password.c_str()) == CURLE_OK));
    if (!configured || !transfer.Begin()) {
        return UserText{QUINDLE_TEXT("The internet client could not start."), {}};
    }
    if (!transfer.RunToEnd()) {
        return transfer.FailureReason();
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status / 100 != 2) {
        return UserText{QUINDLE_TEXT("The gateway answered %1."), {std::to_string(status)}};
    }
    return std::nullopt;
}

}  // namespace quindle
