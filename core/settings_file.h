// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/setting_keys.h"
#include "core/test_settings.h"
#include "platform/secret_protector.h"

namespace quindle {

// The one failure that travels as an error: the file system refused a settings write.
// what() is "Unable to write to " + the settings file's full path.
class SettingsWriteError : public std::runtime_error {
  public:
    explicit SettingsWriteError(const std::string& path)
        : std::runtime_error("Unable to write to " + path), path_(path) {}
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The most bytes of a text value that are read back.
inline constexpr size_t kMaxSettingTextLength = 2047;

// A signed 32-bit integer as the settings file writes and reads it: decimal, or
// hexadecimal after "$" or "0x"; anything that does not convert gives nothing, or
// fallback.
std::optional<int32_t> ReadSettingsInteger(std::string_view text);
int32_t ParseSettingsInteger(std::string_view text, int32_t fallback);

// A byte count as the settings file and the dialog hold it: what reads as a signed
// 32-bit integer means what it always did, the count of bytes of that unsigned 32-bit
// value ("-1" and "$FFFFFFFF" are 4 294 967 295); a larger decimal or "$" count up to
// 2^63 - 1 is read whole. Anything else gives nothing, or fallback.
std::optional<int64_t> ReadSettingsByteCount(std::string_view text);
int64_t ParseSettingsByteCount(std::string_view text, int64_t fallback);

// What a write did with a password: protected it (or had none to store), or left it
// out of the file because no protection could be had (the key is unusable).
enum class PasswordWrite { Saved, LeftOut };

// A value for one key, as the command line gives it, already found acceptable by
// SettingValueProblem.
struct SettingValue {
    const SettingKey* key = nullptr;
    std::string value;
};

// The three operations on the settings file. Each opens the file, does its reads or
// writes and lets go of it before returning; nothing is cached between them.
class SettingsFile {
  public:
    // makeFolders: the file's missing folders are made, private to the user, before
    // each write (an installed copy's settings live in the user's own folders).
    SettingsFile(std::string path, SecretProtector& protector, bool makeFolders = false);

    const std::string& Path() const { return path_; }

    // Fills every field of settings from the file (defaults where a key is absent or
    // does not convert) and returns the window position, with the given defaults.
    // Never writes; a missing or unreadable file gives all defaults.
    WindowPosition ReadSettings(TestSettingsRecord& settings, WindowPosition defaults);

    // Writes every field of settings (the password protected) in one atomic
    // replacement of the file; a value whose line already reads the same keeps its
    // line byte for byte. A file the user may write in a folder they may not is
    // rewritten in place instead. Throws SettingsWriteError; a refused write leaves
    // the file as it was.
    PasswordWrite WriteTestSettings(const TestSettingsRecord& settings);

    // Writes the values in one replacement of the file, changing only their lines
    // (a key not yet there goes at the end of its section); a password typed into the
    // file in the clear is protected too, as by every write. Numbers and booleans are
    // written as the window writes them. LeftOut, and nothing written, when a password
    // is among the values and no protection can be had. Throws SettingsWriteError.
    PasswordWrite WriteValues(const std::vector<SettingValue>& values);

    // Writes the fields in which edited differs from shown (the record the change
    // started from, as Configure's boxes were filled from it), each over the file as it
    // is now: every other line stays as it is on disk, so that a --set or another copy's
    // write since shown was read is kept. A login in edited's Upload URL moves to the
    // user and password, and a password typed into the file in the clear is protected,
    // as by every write. Without a usable key an edited password is written empty and
    // the rest saved: LeftOut. Throws SettingsWriteError.
    PasswordWrite WriteChangedSettings(const TestSettingsRecord& shown,
                                       const TestSettingsRecord& edited);

    // Writes Program/XPos then Program/YPos, and protects a password typed into the
    // file in the clear. Throws SettingsWriteError.
    void WriteWindowPosition(int32_t left, int32_t top);

    // Protects a password typed into the file in the clear, changing no other byte.
    // Throws SettingsWriteError.
    void ProtectClearPassword();

    // The last read found a protected password that does not open (the key file is
    // not a private file of the user's, or belongs to another user): it read as none.
    bool PasswordUnreadable() const { return passwordUnreadable_; }
    // The last read found the password in the clear (typed into the file by hand, or
    // in the Upload URL's login); the next write protects it.
    bool PasswordInClear() const { return passwordInClear_; }

  private:
    void PrepareFolder() const;

    bool passwordUnreadable_ = false;
    bool passwordInClear_ = false;

    std::string path_;
    SecretProtector& protector_;
    bool makeFolders_;
};

}  // namespace quindle
