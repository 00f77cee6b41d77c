// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The help engine's checker: reads a help file whole with chmlib, as the engine will,
// and exits 0 when that went well. chmlib may crash on a damaged file; here that only
// ends this program, which the engine started for the one file.

#include "help/engine/chm_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    return quindle::help::engine::LoadAll(argv[1]) ? 0 : 1;
}
