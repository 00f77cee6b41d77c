// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace quindle {

// Replaces the file at path with text in one step, so that a reader finds the old
// text or the new, never a part: a new file beside it (a name nobody holds, made with
// mode less the umask), written whole and synced, then renamed over the old one and
// the folder synced. prepare, when given, sees the new file's descriptor before it is
// synced; its false fails the replacement. False with errno set when the file could
// not be replaced; nothing is left behind then.
bool ReplaceFileWhole(const std::string& path, std::string_view text, mode_t mode,
                      const std::function<bool(int fd)>& prepare = {});

}  // namespace quindle
