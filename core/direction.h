// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quindle {

enum class Direction { Download, Upload };

}  // namespace quindle
