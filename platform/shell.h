// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace quindle {

// Opens a file or an address with the application the desktop associates with it.
// Returns a status code: above 32 is success, 2 means the file was not found,
// 31 means no application is associated with it. The file is handed over as one
// argument; nothing is ever parsed as a command line.
class Shell {
  public:
    virtual ~Shell() = default;
    static constexpr int kFileNotFound = 2;
    static constexpr int kNoAssociation = 31;
    static constexpr int kSuccess = 42;

    virtual int Open(const std::string& verb, const std::string& file,
                     const std::string& parameters, const std::string& directory,
                     int showCommand) = 0;
};

}  // namespace quindle
