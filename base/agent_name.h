// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quindle {

// The name the program's requests go out under: both tests and the size lookup.
inline constexpr const char* kAgentName = "TestApp";

}  // namespace quindle
