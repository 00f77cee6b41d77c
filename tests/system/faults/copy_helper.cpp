// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One copy of the program for the two-copies test: saves the settings, saves the
// window position and logs a run, round after round, the way the window does.
//
//   quindle_copy_helper SETTINGS LOG NAME ROUNDS

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "adapters/sodium/sodium_secret_protector.h"
#include "core/results_log.h"
#include "core/settings_file.h"
#include "core/test_settings.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SETTINGS LOG NAME ROUNDS\n", argv[0]);
        return 2;
    }
    alarm(20);  // never outlives a stuck test
    using namespace quindle;
    const std::string settingsPath = argv[1];
    const std::string logPath = argv[2];
    const std::string name = argv[3];
    const int rounds = std::atoi(argv[4]);
    SodiumSecretProtector protector(DefaultSecretKeyPath());
    try {
        for (int round = 0; round < rounds; ++round) {
            SettingsFile settings(settingsPath, protector);
            TestSettingsRecord record;
            settings.ReadSettings(record, {0, 0});
            if (record.FTPPass != "secret of both") {
                std::fprintf(stderr, "%s: round %d read password '%s'\n", name.c_str(), round,
                             record.FTPPass.c_str());
                return 1;
            }
            record.FTPHost = name + "-" + std::to_string(round);
            record.MaxKbps = round + 1;
            settings.WriteTestSettings(record);
            settings.WriteWindowPosition(static_cast<int32_t>(name.size()), round);
            const std::string entry =
                FormatLogEntry({name, std::to_string(round), true, "1 Kbits/sec", "0 KBytes/sec",
                                true, "2 Kbits/sec", "0 KBytes/sec"});
            if (!AppendLogEntry(logPath, entry)) {
                std::fprintf(stderr, "%s: round %d not logged\n", name.c_str(), round);
                return 1;
            }
        }
    } catch (const SettingsWriteError& error) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
        return 1;
    }
    return 0;
}
