// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "base/user_text.h"
#include "platform/metrics_push.h"

namespace quindle {

// "/metrics/job/<job>/instance/<instance>": a value that is not a plain word goes in
// the gateway's base64 form, so that a slash or a space in it names no other group.
std::string GroupingPath(const std::string& job, const std::string& instance);

// Replaces the group's figures with the body (PUT: the group holds this run's figures
// alone, so a figure the run left out is gone from it too). Nothing when the gateway
// took them; otherwise why not, naming neither the user nor the password.
std::optional<UserText> PushMetrics(const MetricsPush& push);

}  // namespace quindle
