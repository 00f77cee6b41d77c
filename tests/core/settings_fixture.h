// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "adapters/sodium/sodium_secret_protector.h"
#include "core/settings_file.h"
#include "core/test_settings.h"
#include "tests/support/expect_settings.h"
#include "tests/support/settings_test_support.h"

namespace quindle::test {

inline TestSettingsRecord Defaults() {
    TestSettingsRecord s;
    s.FTPPort = 21;
    s.MaxKbps = 1000;
    s.MaxTestTime = 10;
    s.Latency = true;
    s.History = true;
    return s;
}

// Every test gets its own folder for the settings file and for the user's key.
class SettingsFileTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
        protector = std::make_unique<SodiumSecretProtector>(DefaultSecretKeyPath());
    }

    std::string Path() const { return dir.File("quindle.ini"); }
    SettingsFile File() { return SettingsFile(Path(), *protector); }
    WindowPosition Read(WindowPosition defaults = {100, 200}) {
        return File().ReadSettings(settings, defaults);
    }

    TempDir dir;
    std::unique_ptr<SodiumSecretProtector> protector;
    TestSettingsRecord settings;  // what the reads fill and the writes write
};

}  // namespace quindle::test
