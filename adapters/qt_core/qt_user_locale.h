// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/user_locale.h"

namespace quindle {

// The user's locale as Qt reads it from the environment (LC_ALL, LC_TIME, LANG...).
// Qt Core only, so the front end without a window uses the same texts.
class QtUserLocale final : public UserLocale {
  public:
    std::string DecimalSeparator() override;
    Clock LogClockNow() override;
};

}  // namespace quindle
