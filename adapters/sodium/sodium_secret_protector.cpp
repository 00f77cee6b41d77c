// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/sodium/sodium_secret_protector.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/program_paths.h"

namespace quindle {
namespace {

// Tells a protected value from a password typed into the file by hand.
constexpr std::string_view kMarker = "{sodium-secretbox}";

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory when it goes out of use.
class KeyHolder {
  public:
    ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
    Key key{};
};

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool ReadExactly(int fd, unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t count = read(fd, data, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        data += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

// The key's folder belongs to the user (or root) and nobody else may write it: else
// another user could put a key of their own in its place and read what it protects.
bool FolderIsPrivate(const std::string& keyPath) {
    struct stat info {};
    return stat(ProgramDirectoryOf(keyPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_uid == geteuid() || info.st_uid == 0) &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The key is the user's own: a regular file (never followed through a link), owned by
// the user, with no access for group or others, of exactly the key's size, in a
// private folder. Any other file gives no key, as a damaged one does.
bool ReadKey(const std::string& path, Key& key) {
    if (!FolderIsPrivate(path)) {
        return false;
    }
    const FileDescriptor file(
        open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
    struct stat info {};
    return file.Get() >= 0 && fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 077) == 0 &&
           info.st_size == static_cast<off_t>(key.size()) &&
           ReadExactly(file.Get(), key.data(), key.size());
}

bool WriteKeyFile(int fd, const Key& key) {
    const std::string_view bytes(reinterpret_cast<const char*>(key.data()), key.size());
    const bool ok = WriteAll(fd, bytes) == bytes.size() && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

// Never overwrites a key file: another copy of the program may already use it. The key
// is written to a private temporary file and linked into place, so no reader ever sees
// a partly written key; where links are not supported, O_EXCL creates it directly.
bool CreateKey(const std::string& path, Key& key) {
    if (!MakePrivateFoldersFor(path) || !FolderIsPrivate(path)) {
        return false;
    }
    randombytes_buf(key.data(), key.size());
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0 && WriteKeyFile(fd, key) && link(temporary.c_str(), path.c_str()) == 0) {
        unlink(temporary.c_str());
        return true;
    }
    const int error = errno;
    if (fd >= 0) {
        unlink(temporary.c_str());
    }
    if (error == EEXIST) {
        return ReadKey(path, key);
    }
    const int direct = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (direct < 0) {
        return errno == EEXIST && ReadKey(path, key);
    }
    if (!WriteKeyFile(direct, key)) {
        unlink(path.c_str());
        return false;
    }
    return true;
}

bool KeyExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// An existing key file is used as it is, even when unusable; only a missing one is made.
// Another copy of the program may link its new key into place between the first look
// and the check for a file: then that key is read (it is whole once linked).
bool KeyForSealing(const std::string& path, Key& key) {
    if (ReadKey(path, key)) {
        return true;
    }
    return KeyExists(path) ? ReadKey(path, key) : CreateKey(path, key);
}

std::string ToBase64(const std::vector<unsigned char>& data) {
    std::string text(sodium_base64_ENCODED_LEN(data.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), data.data(), data.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the encoder's terminating NUL
    return text;
}

bool FromBase64(std::string_view text, std::vector<unsigned char>& data) {
    data.resize(text.size() / 4 * 3 + 3);
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(data.data(), data.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return false;
    }
    data.resize(length);
    return true;
}

}  // namespace

// Without any home the path is empty and nothing is protected, rather than keeping a
// key beside us.
std::string DefaultSecretKeyPath() {
    const std::string folder = UserFolder("XDG_DATA_HOME", ".local/share");
    return folder.empty() ? std::string() : folder + "/quindle/secret.key";
}

SodiumSecretProtector::SodiumSecretProtector(std::string keyPath) : keyPath_(std::move(keyPath)) {}

std::optional<std::string> SodiumSecretProtector::Protect(const std::string& secret) {
    KeyHolder holder;
    if (!SodiumReady() || !keyPath_.starts_with('/')) {
        return std::nullopt;
    }
    if (!KeyForSealing(keyPath_, holder.key)) {
        return std::nullopt;
    }
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      secret.size());
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                          sealed.data(), holder.key.data());
    return std::string(kMarker) + ToBase64(sealed);
}

bool SodiumSecretProtector::IsProtected(const std::string& stored) const {
    return stored.starts_with(kMarker);
}

std::optional<std::string> SodiumSecretProtector::Unprotect(const std::string& stored) {
    KeyHolder holder;
    std::vector<unsigned char> sealed;
    if (!IsProtected(stored) || !SodiumReady() ||
        !FromBase64(std::string_view(stored).substr(kMarker.size()), sealed) ||
        sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES ||
        !ReadKey(keyPath_, holder.key)) {
        return std::nullopt;
    }
    std::string secret(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES,
                       '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                   sealed.data() + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, sealed.data(),
                                   holder.key.data()) != 0) {
        return std::nullopt;
    }
    return secret;
}

}  // namespace quindle
