// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace quindle {

inline constexpr int kServeStopped = 0;      // ended by SIGTERM, SIGINT or SIGHUP
inline constexpr int kServeCannotStart = 1;  // the address, the certificate or the key
inline constexpr int kServeUsageError = 2;

// True when the program was started as the far end (--serve among its arguments).
bool AskedToServe(const std::vector<std::string>& arguments);

// quindle --serve: the options, the server, and serving until a stop signal comes.
// The arguments are the program's, without its name.
class StopSignals;

// The far end until SIGTERM, SIGINT or SIGHUP; stopSignals is made before anything,
// so that a signal from then on waits for the server to stop cleanly.
int ServeMain(const std::vector<std::string>& arguments, StopSignals& stopSignals);

}  // namespace quindle
