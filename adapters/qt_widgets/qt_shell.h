// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "platform/shell.h"

namespace quindle {

// Opens addresses with QDesktopServices and files with the application the desktop
// associates with their MIME type (through xdg-utils), handing the file over as one
// argument of a process started without a shell.
class QtShell final : public Shell {
  public:
    int Open(const std::string& verb, const std::string& file, const std::string& parameters,
             const std::string& directory, int showCommand) override;
};

}  // namespace quindle
