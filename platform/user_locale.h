// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace quindle {

// The user's locale, for the texts a run shows and logs.
class UserLocale {
  public:
    virtual ~UserLocale() = default;
    // The separator of the megabit rate's decimals.
    virtual std::string DecimalSeparator() = 0;
    // The date and the time that head a log entry written now.
    struct Clock {
        std::string date;
        std::string time;
    };
    virtual Clock LogClockNow() = 0;
};

}  // namespace quindle
