// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace quindle {

// A passing notice in the desktop's own notification area, for when the user is
// not looking at the window. Returns at once; where the desktop has no such
// area, nothing happens and nobody is told.
class DesktopNotifier {
  public:
    virtual ~DesktopNotifier() = default;
    virtual void Notify(const std::string& summary, const std::string& body) = 0;
};

}  // namespace quindle
