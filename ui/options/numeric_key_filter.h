// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notifier.h"

namespace quindle {

inline constexpr char kBackspace = 8;

// A character typed into a digits-only box: a digit or backspace comes back as it is;
// anything else sounds the default beep and comes back as 0, which discards the key.
char NumericKeyFilter(char key, Notifier& notifier);

}  // namespace quindle
