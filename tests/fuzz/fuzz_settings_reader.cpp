// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the settings reader as the settings file, then checks that
// a write of one key leaves every other key as it was and reads back as written.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "adapters/sodium/sodium_secret_protector.h"
#include "core/ini_file.h"
#include "core/settings_file.h"
#include "core/test_settings.h"

namespace {

struct Key {
    const char* section;
    const char* name;
};

constexpr Key kKeys[] = {
    {"Download", "DownloadFileURL"},
    {"Download", "DownloadFileSize"},
    {"Download", "DoTest"},
    {"Upload", "FTPHost"},
    {"Upload", "FTPPort"},
    {"Upload", "FTPPass"},
    {"Misc", "MaxKbps"},
    {"Program", "XPos"},
    {"New", "Key"},
};

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The whole reader, through a file as the program sees it.
void ReadAsSettingsFile(const std::string& text) {
    static const int file = memfd_create("settings", MFD_CLOEXEC);
    Check(file >= 0 && ftruncate(file, 0) == 0 &&
          pwrite(file, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()));
    // No key exists there, so protected values are decoded but never open.
    static quindle::SodiumSecretProtector protector("/nonexistent/quindle/secret.key");
    quindle::SettingsFile settings("/proc/self/fd/" + std::to_string(file), protector);
    quindle::TestSettingsRecord record;
    settings.ReadSettings(record, {1, 2});
    Check(record.DownloadFileURL.size() <= 2047);
    const quindle::IniFile ini(text);
    const auto stored = ini.Find("Upload", "FTPPass");
    if (stored && protector.IsProtected(std::string(*stored))) {
        Check(record.FTPPass.empty());  // never the stored text
    }
}

void CheckOneKeyWrite(const std::string& text, const Key& changed) {
    quindle::IniFile ini(text);
    std::string before[std::size(kKeys)];
    bool present[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const auto value = ini.Find(kKeys[i].section, kKeys[i].name);
        present[i] = value.has_value();
        before[i] = value ? std::string(*value) : std::string();
        if (value) {
            quindle::ParseSettingsInteger(*value, 0);
        }
    }
    ini.Set(changed.section, changed.name, "v");
    Check(ini.Find(changed.section, changed.name) == "v");
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        if (&kKeys[i] != &changed) {
            const auto value = ini.Find(kKeys[i].section, kKeys[i].name);
            Check(value.has_value() == present[i] && (!value || *value == before[i]));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the key to write; the rest is the file.
    const Key& changed = kKeys[data[0] % std::size(kKeys)];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    ReadAsSettingsFile(text);
    CheckOneKeyWrite(text, changed);
    return 0;
}
