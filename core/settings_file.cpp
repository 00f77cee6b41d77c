// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "base/file_io.h"
#include "base/overloaded.h"
#include "base/program_paths.h"
#include "core/ini_file.h"
#include "core/replace_file.h"
#include "core/setting_text.h"
#include "core/upload_address.h"

namespace quindle {
namespace {

constexpr size_t kMaxTextLength = kMaxSettingTextLength;

// The whole content of an open regular file, or nothing when it cannot be read.
std::optional<std::string> ReadAll(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count == 0) {
            return text;
        }
        if (count < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (count > 0) {
            text.append(buffer, static_cast<size_t>(count));
        }
    }
}

// What reading sees: the text of the file, or none when it is missing, not a regular
// file or unreadable. O_NONBLOCK keeps a FIFO in the file's place from hanging us.
std::string ReadSettingsText(const std::string& path) {
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    return ReadAll(file.Get()).value_or(std::string());
}

// Digits only, all of the text: from_chars itself takes no sign, prefix or blank.
template <typename Number>
bool ParseDigits(std::string_view text, Number& number, int base) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

class SettingsReader {
  public:
    explicit SettingsReader(const IniFile& ini) : ini_(ini) {}

    // The whole value as stored; empty when the key is absent.
    std::string Raw(std::string_view section, std::string_view key) const {
        return std::string(ini_.Find(section, key).value_or(std::string_view()));
    }
    std::string Text(std::string_view section, std::string_view key) const {
        return std::string(CutSettingText(Raw(section, key), kMaxTextLength));
    }
    int32_t Integer(std::string_view section, std::string_view key, int32_t fallback) const {
        const auto value = ini_.Find(section, key);
        return value ? ParseSettingsInteger(*value, fallback) : fallback;
    }
    int64_t ByteCount(std::string_view section, std::string_view key) const {
        const auto value = ini_.Find(section, key);
        return value ? ParseSettingsByteCount(*value, 0) : 0;
    }
    bool Boolean(std::string_view section, std::string_view key, bool fallback) const {
        return Integer(section, key, fallback ? 1 : 0) != 0;
    }

  private:
    const IniFile& ini_;
};

// The password a stored value reads as. A protected value that no longer opens reads
// as no password, never as its stored text. The limit on text applies to the
// password, not to its longer protected form.
std::string PasswordOf(std::string_view storedView, SecretProtector& protector,
                       bool* unreadable = nullptr) {
    const std::string stored(storedView);
    if (!protector.IsProtected(stored)) {
        return std::string(CutSettingText(stored, kMaxTextLength));
    }
    const std::optional<std::string> password = protector.Unprotect(stored);
    if (unreadable) {
        *unreadable = !password;
    }
    return std::string(CutSettingText(password.value_or(std::string()), kMaxTextLength));
}

// One change of the settings file: read it, change values in memory, then replace it
// in one step. A crash or a refused write at any moment leaves either the old file or
// the new one, never a half-written file; a refused write changes nothing at all.
//
// A value whose line already reads as what is to be written keeps its line as it is,
// so what the user did not change stays byte for byte ("$10", "DoTest=2", text in the
// original platform's code page, a protected password).
class SettingsUpdate {
  public:
    explicit SettingsUpdate(const std::string& path) : path_(path), target_(ResolvedTarget(path)) {
        Load();
    }

    // A key the original platform did not have is written only once it holds something.
    void Text(std::string_view section, std::string_view key, std::string_view value,
              bool keepAbsentDefault = false) {
        const auto stored = ini_.Find(section, key);
        if (!stored && keepAbsentDefault && value.empty()) {
            return;
        }
        if (!stored || CutSettingText(*stored, kMaxTextLength) != value) {
            ini_.Set(section, key, value);
        }
    }
    // absentDefault: a key the original platform did not have is written only once it
    // holds something other than this.
    void Integer(std::string_view section, std::string_view key, int32_t value,
                 std::optional<int32_t> absentDefault = std::nullopt) {
        const auto stored = ini_.Find(section, key);
        if (!stored && absentDefault == value) {
            return;
        }
        if (!stored || ReadSettingsInteger(*stored) != value) {
            ini_.Set(section, key, std::to_string(value));
        }
    }
    // A count that reads as the same number keeps its line ("-1", "$FFFFFFFF"). A key
    // the original platform did not have is written only once it holds something.
    void ByteCount(std::string_view section, std::string_view key, int64_t value,
                   bool keepAbsentDefault = false) {
        const auto stored = ini_.Find(section, key);
        if (!stored && keepAbsentDefault && value == 0) {
            return;
        }
        if (!stored || ReadSettingsByteCount(*stored) != value) {
            ini_.Set(section, key, std::to_string(value));
        }
    }
    void Boolean(std::string_view section, std::string_view key, bool value,
                 std::optional<bool> absentDefault = std::nullopt) {
        const auto stored = ini_.Find(section, key);
        if (!stored && absentDefault == value) {
            return;
        }
        const auto number = stored ? ReadSettingsInteger(*stored) : std::nullopt;
        if (!number || (*number != 0) != value) {
            ini_.Set(section, key, value ? "1" : "0");
        }
    }
    PasswordWrite Password(const std::string& password, SecretProtector& protector);
    bool ProtectClearPassword(SecretProtector& protector);
    bool MoveLoginOutOfUploadUrl(SecretProtector& protector);
    void Commit() const;

  private:
    // A settings file that is a link to another file keeps the link; the target changes.
    static std::string ResolvedTarget(const std::string& path) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            return path;
        }
        std::string target(resolved);
        free(resolved);
        return target;
    }

    void Load();
    bool Replace() const;
    void RewriteInPlace() const;
    [[noreturn]] void Fail() const { throw SettingsWriteError(path_); }

    std::string path_;
    std::string target_;
    std::string original_;  // the text as read
    IniFile ini_;
    std::optional<struct stat> existing_;
};

// Without a usable key the password is written empty rather than in the clear; the
// settings still save, and the settings in memory keep the password until it is read
// again (the window reads it right after Configure's OK). A protected value that
// opens to the same password is kept as it is.
PasswordWrite SettingsUpdate::Password(const std::string& password, SecretProtector& protector) {
    const auto stored = ini_.Find("Upload", "FTPPass");
    if (stored && protector.IsProtected(std::string(*stored)) &&
        PasswordOf(*stored, protector) == password) {
        return PasswordWrite::Saved;
    }
    const auto sealed = password.empty() ? std::string() : protector.Protect(password);
    ini_.Set("Upload", "FTPPass", sealed.value_or(std::string()));
    return sealed ? PasswordWrite::Saved : PasswordWrite::LeftOut;
}

// A password typed into the file by hand is protected by whichever write comes next.
// Without a usable key it stays as the user wrote it: dropping it would lose it.
// True when it did.
bool SettingsUpdate::ProtectClearPassword(SecretProtector& protector) {
    const bool moved = MoveLoginOutOfUploadUrl(protector);
    const auto stored = ini_.Find("Upload", "FTPPass");
    if (!stored || stored->empty() || protector.IsProtected(std::string(*stored))) {
        return moved;
    }
    if (const auto sealed = protector.Protect(PasswordOf(*stored, protector))) {
        ini_.Set("Upload", "FTPPass", *sealed);
        return true;
    }
    return moved;
}

// A login typed into the Upload URL by hand moves to FTPUser and FTPPass (protected),
// as the dialog's OK would move it. Without a usable key for a password it all stays
// as the user wrote it: dropping the password would lose it.
bool SettingsUpdate::MoveLoginOutOfUploadUrl(SecretProtector& protector) {
    const auto stored = ini_.Find("Upload", "UploadURL");
    if (!stored) {
        return false;
    }
    TestSettingsRecord login;
    login.UploadURL = std::string(CutSettingText(*stored, kMaxTextLength));
    if (!TakeLoginFromUploadUrl(login)) {
        return false;
    }
    if (!login.FTPPass.empty()) {
        const auto sealed = protector.Protect(login.FTPPass);
        if (!sealed) {
            return false;
        }
        ini_.Set("Upload", "FTPPass", *sealed);
    }
    if (!login.FTPUser.empty()) {
        ini_.Set("Upload", "FTPUser", login.FTPUser);
    }
    ini_.Set("Upload", "UploadURL", login.UploadURL);
    return true;
}

// Opening the file for writing first makes a read-only file or a directory refuse the
// write, as writing in place would, even though the rename alone might succeed.
void SettingsUpdate::Load() {
    FileDescriptor file(open(target_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            return;
        }
        Fail();
    }
    struct stat info {};
    if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Fail();
    }
    const auto text = ReadAll(file.Get());
    if (!text) {
        Fail();
    }
    existing_ = info;
    original_ = *text;
    ini_ = IniFile(*text);
}

// The one-step replacement; false with errno set when it could not be made. A new
// file gets the usual mode (0666 less the umask); a replacement starts private and
// takes the old file's mode and owner once written.
bool SettingsUpdate::Replace() const {
    return ReplaceFileWhole(target_, ini_.Text(), existing_ ? 0600 : 0666, [this](int fd) {
        if (!existing_) {
            return true;
        }
        // Keeps the owner when root saves a user's file; others may not, which is fine.
        if (fchown(fd, existing_->st_uid, existing_->st_gid) != 0) {
            errno = 0;
        }
        return fchmod(fd, existing_->st_mode & 07777) == 0;
    });
}

// Whole text at the start of the file, cut to its length.
bool WriteWhole(int fd, const std::string& text) {
    return lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, text) == text.size() &&
           ftruncate(fd, static_cast<off_t>(text.size())) == 0;
}

// A file the user may write in a folder they may not: the replacement needs the
// folder, so the file is rewritten in place, as the original's writes were. A write
// cut short (a full disk) puts the old text back before it reports the failure.
void SettingsUpdate::RewriteInPlace() const {
    FileDescriptor file(open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || info.st_dev != existing_->st_dev ||
        info.st_ino != existing_->st_ino) {
        Fail();  // no longer the file that was read
    }
    if (!WriteWhole(file.Get(), ini_.Text()) || fsync(file.Get()) != 0) {
        WriteWhole(file.Get(), original_);
        fsync(file.Get());
        Fail();
    }
    if (!file.Close()) {
        Fail();
    }
}

void SettingsUpdate::Commit() const {
    if (existing_ && ini_.Text() == original_) {
        return;  // nothing to change
    }
    if (Replace()) {
        return;
    }
    if (existing_ && (errno == EACCES || errno == EPERM)) {
        RewriteInPlace();
        return;
    }
    Fail();
}

}  // namespace

namespace {

struct SignedMagnitude {
    bool negative = false;
    uint64_t magnitude = 0;
};

// Decimal, or hexadecimal after "$" ("0x1F" is read as "$1F"; "0x" alone is no number),
// with an optional sign.
std::optional<SignedMagnitude> ReadSignedMagnitude(std::string_view text) {
    std::string replaced;
    if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
        replaced = "$" + std::string(text.substr(2));
        text = replaced;
    }
    SignedMagnitude number;
    number.negative = text.starts_with('-');
    if (number.negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    const bool hex = text.starts_with('$');
    if (!ParseDigits(hex ? text.substr(1) : text, number.magnitude, hex ? 16 : 10)) {
        return std::nullopt;
    }
    return number;
}

// The number as a signed 32-bit integer, when it is one.
std::optional<int32_t> AsInt32(const SignedMagnitude& number) {
    const uint64_t limit = number.negative ? uint64_t{INT32_MAX} + 1 : uint64_t{INT32_MAX};
    if (number.magnitude > limit) {
        return std::nullopt;
    }
    const auto value = static_cast<int64_t>(number.magnitude);
    return static_cast<int32_t>(number.negative ? -value : value);
}

}  // namespace

std::optional<int32_t> ReadSettingsInteger(std::string_view text) {
    const auto number = ReadSignedMagnitude(text);
    return number ? AsInt32(*number) : std::nullopt;
}

int32_t ParseSettingsInteger(std::string_view text, int32_t fallback) {
    return ReadSettingsInteger(text).value_or(fallback);
}

std::optional<int64_t> ReadSettingsByteCount(std::string_view text) {
    const auto number = ReadSignedMagnitude(text);
    if (!number) {
        return std::nullopt;
    }
    if (const auto small = AsInt32(*number)) {
        return int64_t{static_cast<uint32_t>(*small)};
    }
    if (number->negative || number->magnitude > uint64_t{INT64_MAX}) {
        return std::nullopt;
    }
    return static_cast<int64_t>(number->magnitude);
}

int64_t ParseSettingsByteCount(std::string_view text, int64_t fallback) {
    return ReadSettingsByteCount(text).value_or(fallback);
}

SettingsFile::SettingsFile(std::string path, SecretProtector& protector, bool makeFolders)
    : path_(std::move(path)), protector_(protector), makeFolders_(makeFolders) {}

// A folder that cannot be made shows as the write's own failure.
void SettingsFile::PrepareFolder() const {
    if (makeFolders_) {
        MakePrivateFoldersFor(path_);
    }
}

namespace {

using R = TestSettingsRecord;

}  // namespace

WindowPosition SettingsFile::ReadSettings(TestSettingsRecord& s, WindowPosition defaults) {
    passwordUnreadable_ = false;
    passwordInClear_ = false;
    const IniFile ini(ReadSettingsText(path_));
    const SettingsReader reader(ini);
    WindowPosition position = defaults;
    for (const SettingKey& key : SettingKeys()) {
        const std::string_view section = key.section;
        const std::string_view name = key.key;
        const auto fallback = static_cast<int32_t>(key.fallback);
        std::visit(
            Overloaded{
                [&](std::string R::*text) {
                    s.*text = key.kind == SettingKind::Password
                                  ? PasswordOf(reader.Raw(section, name), protector_,
                                               &passwordUnreadable_)
                                  : reader.Text(section, name);
                },
                [&](int32_t R::*number) { s.*number = reader.Integer(section, name, fallback); },
                [&](int64_t R::*count) { s.*count = reader.ByteCount(section, name); },
                [&](bool R::*flag) { s.*flag = reader.Boolean(section, name, fallback != 0); },
                [&](int32_t WindowPosition::*coordinate) {
                    position.*coordinate = reader.Integer(section, name, defaults.*coordinate);
                },
            },
            key.field);
    }
    const std::string storedPassword = reader.Raw("Upload", "FTPPass");
    TakeLoginFromUploadUrl(s);
    passwordInClear_ = !s.FTPPass.empty() && !protector_.IsProtected(storedPassword);
    return position;
}

// The values are set in memory in their order and the file is replaced once:
// a refused write then leaves the old file whole instead of a mix of old and new.
PasswordWrite SettingsFile::WriteTestSettings(const TestSettingsRecord& settings) {
    TestSettingsRecord s = settings;
    TakeLoginFromUploadUrl(s);
    PrepareFolder();
    SettingsUpdate update(path_);
    PasswordWrite password = PasswordWrite::Saved;
    for (const SettingKey& key : SettingKeys()) {
        const std::string_view section = key.section;
        const std::string_view name = key.key;
        const bool once = key.writtenOnceSet;
        const auto fallback = static_cast<int32_t>(key.fallback);
        std::visit(Overloaded{
                       [&](std::string R::*text) {
                           if (key.kind == SettingKind::Password) {
                               password = update.Password(s.*text, protector_);
                           } else {
                               update.Text(section, name, s.*text, once);
                           }
                       },
                       [&](int32_t R::*number) {
                           update.Integer(section, name, s.*number,
                                          once ? std::optional(fallback) : std::nullopt);
                       },
                       [&](int64_t R::*count) { update.ByteCount(section, name, s.*count, once); },
                       [&](bool R::*flag) {
                           update.Boolean(section, name, s.*flag,
                                          once ? std::optional(fallback != 0) : std::nullopt);
                       },
                       [](int32_t WindowPosition::*) {},  // the window writes its own
                   },
                   key.field);
    }
    update.Commit();
    return password;
}

namespace {

// One value in the file's notation set in memory; a password without a usable key is
// set empty (LeftOut).
PasswordWrite SetValue(SettingsUpdate& update, const SettingValue& change,
                       SecretProtector& protector) {
    const SettingKey& key = *change.key;
    const std::string& value = change.value;
    switch (key.kind) {
        case SettingKind::Text:
        case SettingKind::UploadUrl:
        case SettingKind::FarEnd:
        case SettingKind::Family:
            update.Text(key.section, key.key, value);
            break;
        case SettingKind::Password:
            return update.Password(value, protector);
        case SettingKind::Integer:
            update.Integer(key.section, key.key, ParseSettingsInteger(value, 0));
            break;
        case SettingKind::ByteCount:
            update.ByteCount(key.section, key.key, ParseSettingsByteCount(value, 0));
            break;
        case SettingKind::Boolean:
            update.Boolean(key.section, key.key, ParseSettingsInteger(value, 0) != 0);
            break;
    }
    return PasswordWrite::Saved;
}

// The keys whose values differ, each with its value in edited, in the file's notation.
// The Program keys read the same position from both, so they never differ.
std::vector<SettingValue> ChangedValues(const TestSettingsRecord& shown,
                                        const TestSettingsRecord& edited) {
    std::vector<SettingValue> changed;
    for (const SettingKey& key : SettingKeys()) {
        std::string value = SettingText(key, edited, {});
        if (value != SettingText(key, shown, {})) {
            changed.push_back({&key, std::move(value)});
        }
    }
    return changed;
}

}  // namespace

PasswordWrite SettingsFile::WriteValues(const std::vector<SettingValue>& values) {
    SettingsUpdate update(path_);
    for (const SettingValue& change : values) {
        if (SetValue(update, change, protector_) == PasswordWrite::LeftOut) {
            return PasswordWrite::LeftOut;  // before anything reached the file
        }
    }
    update.ProtectClearPassword(protector_);
    PrepareFolder();
    update.Commit();
    return PasswordWrite::Saved;
}

// The file is read afresh here rather than the whole record written: the record was
// read when the dialog opened, and what changed in the file since is not the user's
// to undo.
PasswordWrite SettingsFile::WriteChangedSettings(const TestSettingsRecord& shown,
                                                 const TestSettingsRecord& edited) {
    TestSettingsRecord s = edited;
    TakeLoginFromUploadUrl(s);
    PrepareFolder();
    SettingsUpdate update(path_);
    PasswordWrite password = PasswordWrite::Saved;
    for (const SettingValue& change : ChangedValues(shown, s)) {
        if (SetValue(update, change, protector_) == PasswordWrite::LeftOut) {
            password = PasswordWrite::LeftOut;
        }
    }
    update.ProtectClearPassword(protector_);
    update.Commit();
    return password;
}

void SettingsFile::ProtectClearPassword() {
    SettingsUpdate update(path_);
    if (update.ProtectClearPassword(protector_)) {
        update.Commit();
    }
}

void SettingsFile::WriteWindowPosition(int32_t left, int32_t top) {
    PrepareFolder();
    SettingsUpdate update(path_);
    update.Integer("Program", "XPos", left);
    update.Integer("Program", "YPos", top);
    update.ProtectClearPassword(protector_);
    update.Commit();
}

}  // namespace quindle
