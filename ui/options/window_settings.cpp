// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/options/window_settings.h"

namespace quindle {

TestSettingsRecord TestSettings;

}  // namespace quindle
