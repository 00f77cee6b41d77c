#include "ui/adapters/qt_shell.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace quindle {
namespace {

// Bounds the questions put to xdg-mime, so a broken desktop set-up never freezes
// the window.
constexpr int kAssociationQueryLimitMs = 5000;

bool IsWebAddress(const QString& name) {
    return name.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           name.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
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

// A type without an application of its own opens with that of a broader type, as
// a log file (text/x-log) does with the text editor (text/plain).
bool HasAssociatedApplication(const QFileInfo& file) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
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

QFileInfo Resolve(const QString& name, const QString& directory) {
    if (directory.isEmpty() || QDir::isAbsolutePath(name)) {
        return QFileInfo(name);
    }
    return QFileInfo(QDir(directory), name);
}

}  // namespace

int QtShell::Open(const std::string& verb, const std::string& file,
                  const std::string& /*parameters*/, const std::string& directory,
                  int /*showCommand*/) {
    if (!IsDefaultAction(verb)) {
        return kNoAssociation;
    }
    const QString name = QString::fromStdString(file);
    if (IsWebAddress(name)) {
        return QDesktopServices::openUrl(QUrl(name)) ? kSuccess : kNoAssociation;
    }
    const QString workingDirectory = QString::fromStdString(directory);
    const QFileInfo target = Resolve(name, workingDirectory);
    if (name.isEmpty() || !target.exists()) {
        return kFileNotFound;
    }
    if (!HasAssociatedApplication(target)) {
        return kNoAssociation;
    }
    // An absolute path, so that no name is ever taken for an option of xdg-open.
    const bool started = QProcess::startDetached(QStringLiteral("xdg-open"),
                                                 {target.absoluteFilePath()}, workingDirectory);
    return started ? kSuccess : kNoAssociation;
}

}  // namespace quindle
