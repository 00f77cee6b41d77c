// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_widgets/qt_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "tests/support/files.h"

namespace quindle {
namespace {

// A desktop of the test's own: text files open with a script that writes the
// arguments it was given to a file; nothing else is associated.
class TestDesktop {
  public:
    TestDesktop() {
        const QString root = dir_.path();
        QDir().mkpath(root + QStringLiteral("/data/applications"));
        QDir().mkpath(root + QStringLiteral("/config"));
        QDir().mkpath(root + QStringLiteral("/system"));
        QDir().mkpath(Files());
        // Qt finds the system's MIME database through the data home; the system's
        // own associations stay out of sight.
        QFile::link(QStringLiteral("/usr/share/mime"), root + QStringLiteral("/data/mime"));
        Write(root + QStringLiteral("/opener.sh"),
              "#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$0.tmp\"\n"
              "mv \"$0.tmp\" \"" +
                  Opened().toStdString() + "\"\n");
        QFile::setPermissions(root + QStringLiteral("/opener.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Write(root + QStringLiteral("/data/applications/quindle-test-opener.desktop"),
              "[Desktop Entry]\nType=Application\nName=Test opener\nExec=" + root.toStdString() +
                  "/opener.sh %f\n");
        Write(root + QStringLiteral("/config/mimeapps.list"),
              "[Default Applications]\ntext/plain=quindle-test-opener.desktop\n");

        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/system")).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/system")).toLocal8Bit());
        // xdg-open's generic path, which asks xdg-mime, needs a display to be named.
        qputenv("WAYLAND_DISPLAY", "quindle-test-none");
        qputenv("BROWSER", (root + QStringLiteral("/no-browser")).toLocal8Bit());
        for (const char* desktopHint :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
              "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS",
              "DISPLAY"}) {
            qunsetenv(desktopHint);
        }
    }

    // By bytes: Qt's own removal cannot name a folder whose name is no UTF-8.
    ~TestDesktop() { std::filesystem::remove_all(dir_.path().toStdString()); }

    QString Files() const { return dir_.path() + QStringLiteral("/files"); }
    QString Opened() const { return dir_.path() + QStringLiteral("/opened"); }

    // The opener runs detached; wait for what it wrote (in bytes), bounded.
    std::string WaitForOpened() const {
        const QDeadlineTimer deadline(3000);
        while (!QFile::exists(Opened()) && !deadline.hasExpired()) {
            QThread::msleep(20);
        }
        QFile file(Opened());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return file.readAll().toStdString();
    }

    static void Write(const QString& path, const std::string& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
    }

  private:
    QTemporaryDir dir_;
};

class QtShellTest : public testing::Test {
  protected:
    // One desktop for the program: Qt reads its MIME database's location once.
    static void SetUpTestSuite() { desktop_ = std::make_unique<TestDesktop>(); }
    static void TearDownTestSuite() { desktop_.reset(); }
    void SetUp() override { QFile::remove(desktop_->Opened()); }

    // name is in bytes, as the file system keeps it (not necessarily UTF-8).
    static std::string FileNamed(const std::string& name,
                                 const std::string& content = "a log\r\n") {
        const std::string path = desktop_->Files().toStdString() + "/" + name;
        mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
        test::WriteText(path, content);
        return path;
    }

    static std::unique_ptr<TestDesktop> desktop_;
    QtShell shell_;
};

std::unique_ptr<TestDesktop> QtShellTest::desktop_;

TEST_F(QtShellTest, OpensAFileWithItsApplicationHandingTheNameOverAsOneArgument) {
    struct Case {
        std::string name;  // the file's name in the files folder, in bytes
        bool relative;     // handed over relative to the directory argument
    };
    const Case cases[] = {
        {"quindle.log", false},
        {"a b 'c' \"d\"; $(touch pwned) `id` e.log", false},
        {"--help.log", true},
        // A program folder named on a Latin-1 system: the bytes are no UTF-8.
        {"m\xFCller \xE9t\xE9/quindle.log", false},
        {"m\xFCller \xE9t\xE9/quindle.log", true},
    };
    for (const Case& c : cases) {
        QFile::remove(desktop_->Opened());
        const std::string path = FileNamed(c.name);
        const std::string file = c.relative ? c.name : path;
        const std::string directory = c.relative ? desktop_->Files().toStdString() : "";

        EXPECT_EQ(shell_.Open("", file, "", directory, 5), Shell::kSuccess) << path;
        EXPECT_EQ(desktop_->WaitForOpened(), "1\n" + path);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(desktop_->Files() + QStringLiteral("/pwned")));
}

TEST_F(QtShellTest, AFileThatIsNotThereIsNotFound) {
    const std::string existing = FileNamed("there.log");
    for (const std::string& file : {std::string(), desktop_->Files().toStdString() + "/missing.log",
                                    " " + existing, existing + " ", existing + "\t"}) {
        EXPECT_EQ(shell_.Open("", file, "", "", 5), Shell::kFileNotFound) << '"' << file << '"';
    }
}

TEST_F(QtShellTest, AFileWithoutAnApplicationOrAnUnknownVerbHasNoAssociation) {
    const std::string binary = FileNamed("data.bin", std::string("\0\1\2\3", 4));
    EXPECT_EQ(shell_.Open("", binary, "", "", 5), Shell::kNoAssociation);
    EXPECT_EQ(shell_.Open("print", FileNamed("quindle.log"), "", "", 5), Shell::kNoAssociation);
    EXPECT_FALSE(QFile::exists(desktop_->Opened()));
}

// Records the addresses QDesktopServices hands over instead of opening a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    Q_INVOKABLE void Open(const QUrl& url) { urls.push_back(url); }
    std::vector<QUrl> urls;
};

TEST_F(QtShellTest, WebAddressesGoToTheDesktopsUrlHandler) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");

    EXPECT_EQ(shell_.Open("", "http://127.0.0.1:9/quindle", "", "", 5), Shell::kSuccess);
    EXPECT_EQ(shell_.Open("", "HTTPS://127.0.0.1:9/a b", "", "", 5), Shell::kSuccess);

    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(recorder.urls.size(), 2u);
    EXPECT_EQ(recorder.urls[0], QUrl(QStringLiteral("http://127.0.0.1:9/quindle")));
    EXPECT_EQ(recorder.urls[1].path(), QStringLiteral("/a b"));
}

}  // namespace
}  // namespace quindle

#include "qt_shell_test.moc"
