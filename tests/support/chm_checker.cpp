// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Test programs link the help engine into themselves, so the help file checker is not
// beside the code that starts it; this points the engine at the one the build made.

#include "help/engine/chm_file.h"

namespace {

const bool kCheckerSet = [] {
    quindle::help::engine::ChmFile::SetChecker(QUINDLE_CHM_CHECKER);
    return true;
}();

}  // namespace
