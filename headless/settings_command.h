// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "headless/command_line.h"
#include "platform/content_length_lookup.h"
#include "platform/secret_protector.h"

namespace quindle {

// `quindle --set KEY=VALUE ...`: every pair judged as the settings reader would read
// it, then all written in one replacement of the settings file (the usual one, or
// --settings). `quindle --get KEY`: the value the program uses, never the password
// itself. No display is needed or looked for. Return the exit status: 0, 1 when the
// file cannot be written (or the password not protected), 2 for a usage error. The
// password is protected by protector; a download's size is asked by downloadSize.
int SetSettings(const CommandLine& line, SecretProtector& protector,
                const ContentLengthLookup& downloadSize);
int GetSetting(const CommandLine& line, SecretProtector& protector);

}  // namespace quindle
