// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "core/run_record.h"

namespace quindle {

// A run's figures in the Prometheus text format, for node_exporter's textfile collector
// and for a Pushgateway. Every sample carries the probe's name; a direction's carry its
// target (host and port as the address gives them) and protocol (the address's scheme)
// too. A failed direction has its success 0 and no rate, so that a median or an alert
// never reads a failure as a slow link.
std::string PrometheusText(const RunRecord& record, const std::string& probe);

}  // namespace quindle
