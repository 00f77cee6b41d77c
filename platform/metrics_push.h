// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "base/user_text.h"

namespace quindle {

// One push of a run's figures to a Prometheus Pushgateway: they replace the group of
// the job and the instance whole.
struct MetricsPush {
    std::string gatewayUrl;  // http:// or https://, without a user part
    std::string job;
    std::string instance;
    std::string body;  // the text format
    std::string user;  // empty: no login
    std::string password;
    std::chrono::milliseconds timeout{10000};
};

// Sends the push; why it failed, or nothing when the gateway took it.
using MetricsPusher = std::function<std::optional<UserText>(const MetricsPush&)>;

}  // namespace quindle
