// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_widgets/qt_shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <vector>

#include "base/file_io.h"

namespace quindle {
namespace {

// Bounds the questions put to xdg-mime, so a broken desktop set-up never freezes
// the window.
constexpr int kAssociationQueryLimitMs = 5000;
// Enough of a file's start for the MIME database's content rules.
constexpr size_t kSniffBytes = 4096;

bool IsWebAddress(const std::string& name) {
    const QString text = QString::fromStdString(name.substr(0, 8));
    return text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

bool IsDefaultAction(const std::string& verb) {
    return verb.empty() || verb == "open";
}

QString DefaultApplicationFor(const QString& mimeType, const QDeadlineTimer& deadline) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(static_cast<int>(deadline.remainingTime()))) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

// The first bytes of the file, for the content rules; empty when it cannot be read.
QByteArray StartOf(const std::string& path) {
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    QByteArray data(kSniffBytes, '\0');
    const ssize_t count = file.Get() < 0 ? -1 : read(file.Get(), data.data(), data.size());
    data.resize(count > 0 ? count : 0);
    return data;
}

// A type without an application of its own opens with that of a broader type, as
// a log file (text/x-log) does with the text editor (text/plain). The path stays in
// bytes: its name only matters for its extension, its content is read here.
bool HasAssociatedApplication(const std::string& path) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(name, StartOf(path));
    QStringList candidates{type.name()};
    candidates += type.allAncestors();
    const QDeadlineTimer deadline(kAssociationQueryLimitMs);
    for (const QString& candidate : candidates) {
        if (deadline.hasExpired()) {
            return false;
        }
        if (!candidate.isEmpty() && !DefaultApplicationFor(candidate, deadline).isEmpty()) {
            return true;
        }
    }
    return false;
}

// The absolute path of the file, in the bytes it was given (a folder named in
// Latin-1 keeps its name; no text conversion takes part).
std::string Resolve(const std::string& name, const std::string& directory) {
    if (name.starts_with('/')) {
        return name;
    }
    std::string base = directory;
    if (base.empty() || !base.starts_with('/')) {
        std::vector<char> cwd(4096);
        while (getcwd(cwd.data(), cwd.size()) == nullptr && errno == ERANGE) {
            cwd.resize(cwd.size() * 2);
        }
        base = std::string(cwd.data()) + (base.empty() ? "" : "/" + base);
    }
    return base.ends_with('/') ? base + name : base + "/" + name;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// xdg-open, detached (setsid --fork returns at once, the opener is no child of ours),
// with the path as one argument in its own bytes: Qt's process API would pass it
// through text and lose the bytes of a name that is not UTF-8.
bool StartOpener(const std::string& path, const std::string& directory) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    }
    const char* argv[] = {"setsid", "--fork", "xdg-open", path.c_str(), nullptr};
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, "setsid", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int QtShell::Open(const std::string& verb, const std::string& file,
                  const std::string& /*parameters*/, const std::string& directory,
                  int /*showCommand*/) {
    if (!IsDefaultAction(verb)) {
        return kNoAssociation;
    }
    if (IsWebAddress(file)) {
        const QString name = QString::fromStdString(file);
        return QDesktopServices::openUrl(QUrl(name)) ? kSuccess : kNoAssociation;
    }
    if (file.empty()) {
        return kFileNotFound;
    }
    const std::string target = Resolve(file, directory);
    if (!Exists(target)) {
        return kFileNotFound;
    }
    if (!HasAssociatedApplication(target)) {
        return kNoAssociation;
    }
    // An absolute path, so that no name is ever taken for an option of xdg-open.
    return StartOpener(target, directory) ? kSuccess : kNoAssociation;
}

}  // namespace quindle
