// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/test_settings.h"

namespace quindle {

// The window's settings: read from the settings file when the window opens, changed
// by Configure's OK, shown by the window; each run takes a copy as it starts.
extern TestSettingsRecord TestSettings;

}  // namespace quindle
