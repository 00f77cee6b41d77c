// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "tests/support/expect_settings.h"
#include "tests/ui/options/options_fixture.h"
#include "ui/options/window_settings.h"

namespace quindle::test {
namespace {

TestSettingsRecord StoredSettings() {
    TestSettingsRecord s;
    s.DownloadFileURL = "http://127.0.0.1:8080/file.bin";
    s.DownloadFileSize = 250000;
    s.FTPHost = "127.0.0.1";
    s.FTPPort = 2121;
    s.FTPUser = "tester";
    s.FTPPass = "pa ss";
    s.FTPDir = "incoming";
    s.UploadSize = 5000000000;
    s.UploadURL = "sftp://127.0.0.1:2222/upload";
    s.Connections = 8;
    s.MaxKbps = 2000;
    s.MaxTestTime = 7;
    s.DoDownloadTest = true;
    s.DoUploadTest = false;
    s.SaveResults = true;
    return s;
}

// What a new program start would find in the file.
TestSettingsRecord ReadBack(const std::string& path) {
    const TestSettingsRecord kept = TestSettings;
    PrefixProtector protector;
    SettingsFile(path, protector).ReadSettings(TestSettings, {});
    const TestSettingsRecord read = TestSettings;
    TestSettings = kept;
    return read;
}

// The width a line edit draws its text in: inside its frame and its own margin of 2
// pixels each side.
int TextRoom(const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box);
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    return contents.width() - box.textMargins().left() - box.textMargins().right() - 2 * 2;
}

class TfrmOptionsTest : public OptionsDialogTest {
  protected:
    QCheckBox* Check(const char* name) const {
        return dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
    }
    QPushButton* Button(const char* name) const {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void Retype(const char* box, const QString& text) {
        Box(box)->clear();
        QTest::keyClicks(Box(box), text);
    }
    // From the stored settings and no file: the dialog shown, Maximum Speed retyped (a
    // change that OK would store), text put in box as pasted, and OK clicked.
    void ClickOkWith(const char* box, const char* text) {
        TestSettings = StoredSettings();
        std::remove(SettingsPath().c_str());
        notifier.events.clear();
        dialog->show();
        dialog->setResult(0);
        Retype("MaxKbps", QStringLiteral("1"));
        Box(box)->setText(QString::fromLatin1(text));
        Box("DownloadURL")->setFocus();
        QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
    }
    // Runs the dialog as the main window does, doing `user` once it is up; a dialog
    // that does not close ends with -1 after two seconds.
    int Exec(const std::function<void()>& user) {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, dialog.get(), [this] { dialog->done(-1); });
        guard.start(2000);
        QTimer::singleShot(0, dialog.get(), user);
        return dialog->exec();
    }
    bool SettingsFileExists() const {
        return QFile::exists(QString::fromStdString(SettingsPath()));
    }
};

TEST_F(TfrmOptionsTest, EveryShowingFillsTheBoxesFromTestSettings) {
    TestSettings = StoredSettings();
    dialog->show();
    EXPECT_EQ(Box("DownloadURL")->text(), QStringLiteral("http://127.0.0.1:8080/file.bin"));
    EXPECT_EQ(Box("DownloadSize")->text(), QStringLiteral("250000"));
    EXPECT_EQ(Box("FTPHost")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Box("FTPPort")->text(), QStringLiteral("2121"));
    EXPECT_EQ(Box("FTPUser")->text(), QStringLiteral("tester"));
    EXPECT_EQ(Box("FTPPass")->text(), QStringLiteral("pa ss"));
    EXPECT_EQ(Box("FTPPass")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Box("FTPDir")->text(), QStringLiteral("incoming"));
    EXPECT_EQ(Box("UploadSize")->text(), QStringLiteral("5000000000"));
    EXPECT_EQ(Box("edtUploadURL")->text(), QStringLiteral("sftp://127.0.0.1:2222/upload"));
    EXPECT_EQ(Box("edtConnections")->text(), QStringLiteral("8"));
    EXPECT_EQ(Box("MaxKbps")->text(), QStringLiteral("2000"));
    EXPECT_EQ(Box("MaxTestTime")->text(), QStringLiteral("7"));
    EXPECT_TRUE(Check("chkDownload")->isChecked());
    EXPECT_FALSE(Check("chkUpload")->isChecked());
    EXPECT_TRUE(Check("chkSaveResults")->isChecked());
    EXPECT_FALSE(Check("chkLatency")->isChecked());
    EXPECT_FALSE(Check("chkHistory")->isChecked());

    dialog->hide();
    TestSettings.Latency = true;
    TestSettings.History = true;
    TestSettings.FTPHost = "localhost";
    TestSettings.UploadURL.clear();
    TestSettings.Connections = 32;
    TestSettings.DoUploadTest = true;
    dialog->show();
    EXPECT_EQ(Box("FTPHost")->text(), QStringLiteral("localhost"));
    EXPECT_EQ(Box("edtUploadURL")->text(), QString());
    EXPECT_EQ(Box("edtConnections")->text(), QStringLiteral("32"));
    EXPECT_TRUE(Check("chkUpload")->isChecked());
    EXPECT_TRUE(Check("chkLatency")->isChecked());
    EXPECT_TRUE(Check("chkHistory")->isChecked());
}

TEST_F(TfrmOptionsTest, OkStoresTheBoxesInTestSettingsAndTheFile) {
    TestSettingsRecord expected = StoredSettings();
    expected.Latency = true;
    expected.History = true;
    const int result = Exec([&] {
        Retype("DownloadURL", QStringLiteral("http://127.0.0.1:8080/file.bin"));
        Retype("DownloadSize", QStringLiteral("250000"));
        Retype("FTPHost", QStringLiteral("127.0.0.1"));
        Retype("FTPPort", QStringLiteral("2121"));
        Retype("FTPUser", QStringLiteral("tester"));
        Retype("FTPPass", QStringLiteral("pa ss"));
        Retype("FTPDir", QStringLiteral("incoming"));
        Retype("UploadSize", QStringLiteral("5000000000"));
        Retype("edtUploadURL", QStringLiteral("sftp://127.0.0.1:2222/upload"));
        Retype("edtConnections", QStringLiteral("8"));
        Retype("MaxKbps", QStringLiteral("2000"));
        Retype("MaxTestTime", QStringLiteral("7"));
        QTest::mouseClick(Check("chkDownload"), Qt::LeftButton);
        QTest::mouseClick(Check("chkSaveResults"), Qt::LeftButton);
        QTest::mouseClick(Check("chkLatency"), Qt::LeftButton);
        QTest::mouseClick(Check("chkHistory"), Qt::LeftButton);
        QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    ExpectSettings(TestSettings, expected);
    ExpectSettings(ReadBack(SettingsPath()), expected);
    EXPECT_EQ(TestSettings.UploadURL, expected.UploadURL);
    EXPECT_EQ(ReadBack(SettingsPath()).UploadURL, expected.UploadURL);
    EXPECT_EQ(TestSettings.Connections, expected.Connections);
    EXPECT_EQ(ReadBack(SettingsPath()).Connections, expected.Connections);
    EXPECT_EQ(Beeps(), 0);
}

int64_t MaxTestTimeOf(const TestSettingsRecord& s) {
    return s.MaxTestTime;
}
int64_t MaxKbpsOf(const TestSettingsRecord& s) {
    return s.MaxKbps;
}
int64_t FTPPortOf(const TestSettingsRecord& s) {
    return s.FTPPort;
}
int64_t DownloadFileSizeOf(const TestSettingsRecord& s) {
    return s.DownloadFileSize;
}
int64_t UploadSizeOf(const TestSettingsRecord& s) {
    return s.UploadSize;
}

// Pasted text reaches the boxes unfiltered; what does not convert takes its fallback.
// The two byte counts read as the settings file reads them: past 32 bits, and a
// 32-bit value as its unsigned count.
TEST_F(TfrmOptionsTest, NumberBoxesThatDoNotConvertSaveTheirFallbacks) {
    const struct {
        const char* box;
        const char* text;
        int64_t (*field)(const TestSettingsRecord&);
        int64_t saved;
    } cases[] = {
        {"MaxTestTime", "", MaxTestTimeOf, 10},
        {"MaxKbps", "", MaxKbpsOf, 0},
        {"FTPPort", "", FTPPortOf, 0},
        {"DownloadSize", "12abc", DownloadFileSizeOf, 0},
        {"DownloadSize", "$1F", DownloadFileSizeOf, 31},
        {"FTPPort", "021", FTPPortOf, 21},
        {"DownloadSize", "", DownloadFileSizeOf, 0},
        {"DownloadSize", "999999999999", DownloadFileSizeOf, 999999999999},
        {"DownloadSize", "-1", DownloadFileSizeOf, 4294967295},
        {"UploadSize", "", UploadSizeOf, 0},
        {"UploadSize", "12abc", UploadSizeOf, 0},
        {"UploadSize", "999999999999", UploadSizeOf, 999999999999},
    };
    for (const auto& c : cases) {
        TestSettings = StoredSettings();
        dialog->show();
        Box(c.box)->clear();
        QApplication::clipboard()->setText(QString::fromLatin1(c.text));
        Box(c.box)->paste();
        ASSERT_EQ(Box(c.box)->text(), QString::fromLatin1(c.text));
        QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.box << " " << c.text;
        EXPECT_EQ(c.field(TestSettings), c.saved) << c.box << " " << c.text;
        EXPECT_EQ(c.field(ReadBack(SettingsPath())), c.saved) << c.box << " " << c.text;
    }
}

// OK refuses an address the upload could not use before it stores anything: the
// warning, the dialog left open with the address in focus to be put right. An empty box
// (the FTP server above) and each protocol the upload speaks are taken.
TEST_F(TfrmOptionsTest, OkRefusesAnUploadURLTheUploadCannotUse) {
    const std::vector<std::string> refusal = {
        "beep:exclamation", "box:warning:" + std::string(TfrmOptions::kUploadURLRefusedText)};
    const struct {
        const char* url;
        bool taken;
    } cases[] = {
        {"", true},
        {"ftp://127.0.0.1/in", true},
        {"FTPS://127.0.0.1:990/in/", true},
        {"sftp://127.0.0.1:2222/~/up", true},
        {"http://127.0.0.1:8642/upload", true},
        {"https://h.test/upload#post", true},
        {"127.0.0.1/upload", false},  // no protocol
        {"gopher://127.0.0.1/", false},
        {"http://", false},  // no host
        {"ftp://:21/in", false},
        {"http://127.0.0.1:0/upload", false},
        {"http://127.0.0.1:65536/upload", false},
        {"http://127.0.0.1:80a/upload", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ClickOkWith("edtUploadURL", c.url);
        if (c.taken) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(notifier.events, std::vector<std::string>{});
            EXPECT_EQ(ReadBack(SettingsPath()).UploadURL, c.url);
            continue;
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(notifier.events, refusal);
        EXPECT_EQ(dialog->focusWidget(), Box("edtUploadURL"));
        EXPECT_EQ(Box("edtUploadURL")->text(), QString::fromLatin1(c.url)) << "kept to be edited";
        EXPECT_EQ(TestSettings.UploadURL, StoredSettings().UploadURL);
        EXPECT_EQ(TestSettings.MaxKbps, 2000) << "nothing stored";
        EXPECT_FALSE(SettingsFileExists());
        dialog->hide();
    }
}

// A count the tests open as it is (1 to 32, or 0 for the choice) is taken; any other, an emptied
// box and text that is no number (pasted) are refused before anything is stored, as a bad Upload
// URL is. With both wrong, the box higher up is said first, and only it.
TEST_F(TfrmOptionsTest, OkTakesZeroTo32ConnectionsAndRefusesAnyOtherCount) {
    const std::vector<std::string> refusal = {
        "beep:exclamation", "box:warning:" + std::string(TfrmOptions::kConnectionsRefusedText)};
    const struct {
        const char* text;
        int32_t stored;  // -1: refused
    } cases[] = {
        {"1", 1},   {"32", 32}, {"05", 5},  {"0", 0},   {"00", 0},  {"", -1},
        {"33", -1}, {"99", -1}, {"-1", -1}, {"3a", -1}, {" 4", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClickOkWith("edtConnections", c.text);
        if (c.stored >= 0) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(notifier.events, std::vector<std::string>{});
            EXPECT_EQ(TestSettings.Connections, c.stored);
            EXPECT_EQ(ReadBack(SettingsPath()).Connections, c.stored);
            continue;
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(notifier.events, refusal);
        EXPECT_EQ(dialog->focusWidget(), Box("edtConnections"));
        EXPECT_EQ(Box("edtConnections")->text(), QString::fromLatin1(c.text))
            << "kept to be edited";
        EXPECT_EQ(TestSettings.Connections, 8);
        EXPECT_EQ(TestSettings.MaxKbps, 2000) << "nothing stored";
        EXPECT_FALSE(SettingsFileExists());
        dialog->hide();
    }

    notifier.events.clear();
    dialog->show();
    Box("edtUploadURL")->setText(QStringLiteral("gopher://127.0.0.1/"));
    Box("edtConnections")->setText(QStringLiteral("33"));
    QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
    EXPECT_EQ(
        notifier.events,
        (std::vector<std::string>{
            "beep:exclamation", "box:warning:" + std::string(TfrmOptions::kUploadURLRefusedText)}));
    EXPECT_EQ(dialog->focusWidget(), Box("edtUploadURL"));
}

// A count left as it was shown is not stored: a file without one stays without it (1),
// and one written there by hand outside 1 to 32, or longer than the box takes by typing,
// keeps its line through OK without a word (the tests clamp it as they run).
TEST_F(TfrmOptionsTest, AConnectionCountLeftAsShownKeepsTheFileAsItWas) {
    const struct {
        const char* line;  // in [Misc]; empty: none
        const char* shown;
    } cases[] = {
        {"", "1"},
        {"Connections=0", "0"},
        {"Connections=64", "64"},
        {"Connections=100", "100"},
        {"Connections=$10", "16"},
    };
    const auto fileText = [this] {
        QFile file(QString::fromStdString(SettingsPath()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string before =
            "[Misc]\nMaxKbps=2000\n" + std::string(c.line) + (*c.line ? "\n" : "");
        {
            QFile file(QString::fromStdString(SettingsPath()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(before.data(), static_cast<qint64>(before.size()));
        }
        settings.ReadSettings(TestSettings, {});
        const int32_t read = TestSettings.Connections;
        notifier.events.clear();
        ASSERT_EQ(Exec([&] {
                      EXPECT_EQ(Box("edtConnections")->text(), QString::fromLatin1(c.shown));
                      Retype("MaxKbps", QStringLiteral("3000"));
                      QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
                  }),
                  QDialog::Accepted);
        EXPECT_EQ(notifier.events, std::vector<std::string>{});
        EXPECT_EQ(TestSettings.Connections, read);
        const std::string after = fileText();
        EXPECT_NE(after.find("MaxKbps=3000"), std::string::npos) << after;
        if (*c.line) {
            EXPECT_NE(after.find(std::string(c.line) + "\n"), std::string::npos) << after;
        } else {
            EXPECT_EQ(after.find("Connections"), std::string::npos) << after;
        }
    }
}

// The way out goes to the file as typed and chosen; a family left as shown keeps the
// file's own spelling, so OK writes nothing for it.
TEST_F(TfrmOptionsTest, TheWayOutIsStoredAsChosen) {
    const struct {
        int family;  // the list's row chosen; -1: left as shown
        const char* written;
    } cases[] = {{2, "AddressFamily=6"}, {1, "AddressFamily=4"}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        QFile::remove(QString::fromStdString(SettingsPath()));
        settings.ReadSettings(TestSettings, {});
        ASSERT_EQ(
            Exec([&] {
                Retype("edtInterface", QStringLiteral("lo"));
                if (c.family >= 0) {
                    dialog->findChild<QComboBox*>("cboAddressFamily")->setCurrentIndex(c.family);
                }
                QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
            }),
            QDialog::Accepted);
        EXPECT_EQ(ReadBack(SettingsPath()).Interface, "lo");
        QFile file(QString::fromStdString(SettingsPath()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string text = file.readAll().toStdString();
        if (c.written) {
            EXPECT_NE(text.find(std::string(c.written) + "\n"), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("AddressFamily"), std::string::npos) << text;
        }
    }
}

// The box says what it takes, to the eye (the note beside it, the tooltip) and to a
// screen reader.
TEST_F(TfrmOptionsTest, TheConnectionsBoxSaysWhatItTakes) {
    QLineEdit& box = *Box("edtConnections");
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Label15"))->buddy(), &box);
    const QLabel& note = *dialog->findChild<QLabel*>(QStringLiteral("Label16"));
    EXPECT_EQ(note.text(), QStringLiteral("0 to 32; 0 chooses"));
    EXPECT_GT(note.x(), box.geometry().right()) << "after the box";
    EXPECT_NEAR(note.geometry().center().y(), box.geometry().center().y(), 1) << "on its row";
    QString tip = box.toolTip();
    tip.replace(u'\n', u' ');
    EXPECT_EQ(tip.toStdString(),
              "How many connections each test opens at once. More than one fills links that one "
              "connection cannot (long distances, loss); the result is their total. 0 lets "
              "each test choose: it adds connections while they raise the rate.");
    EXPECT_NE(box.accessibleDescription().indexOf(QStringLiteral("0 to 32")), -1);
}

// The upload's login is the user and password boxes': a login typed into the Upload URL
// goes there, and the address is kept without it, in TestSettings and in the file, so
// that the next showing has it in the boxes. What the address leaves out keeps the
// box's value.
TEST_F(TfrmOptionsTest, ALoginTypedIntoTheUploadURLMovesToTheUserAndPasswordBoxes) {
    const struct {
        const char* typed;
        const char* url;
        const char* user;
        const char* password;
    } cases[] = {
        {"ftp://bob:s%40cret@127.0.0.1:2121/in", "ftp://127.0.0.1:2121/in", "bob", "s@cret"},
        {"https://carol@h.test/upload#post", "https://h.test/upload#post", "carol", "box pass"},
        {"sftp://127.0.0.1:2222/up", "sftp://127.0.0.1:2222/up", "box user", "box pass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TestSettings = StoredSettings();
        ASSERT_EQ(Exec([&] {
                      Retype("FTPUser", QStringLiteral("box user"));
                      Retype("FTPPass", QStringLiteral("box pass"));
                      Retype("edtUploadURL", QString::fromLatin1(c.typed));
                      QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
                  }),
                  QDialog::Accepted);
        for (const TestSettingsRecord& s : {TestSettings, ReadBack(SettingsPath())}) {
            EXPECT_EQ(s.UploadURL, c.url);
            EXPECT_EQ(s.FTPUser, c.user);
            EXPECT_EQ(s.FTPPass, c.password);
        }
        dialog->show();
        EXPECT_EQ(Box("edtUploadURL")->text(), QString::fromLatin1(c.url));
        EXPECT_EQ(Box("FTPUser")->text(), QString::fromLatin1(c.user));
        EXPECT_EQ(Box("FTPPass")->text(), QString::fromLatin1(c.password));
        dialog->hide();
    }
}

// A refused write keeps the dialog open; its boxes show where the login went, not the
// password in the address.
TEST_F(TfrmOptionsTest, ALoginMovedOnARefusedWriteShowsInTheBoxesAtOnce) {
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsFile blocked(folder.filePath(QStringLiteral("blocker/quindle.ini")).toStdString(),
                         protector);
    dialog = std::make_unique<TfrmOptions>(blocked, notifier, nullptr);
    dialog->show();
    Box("edtUploadURL")->setText(QStringLiteral("ftps://dave:pw@127.0.0.1/in"));
    QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
    ASSERT_EQ(notifier.events.size(), 1u);
    EXPECT_TRUE(notifier.events[0].starts_with("box:error:Unable to write to "))
        << notifier.events[0];
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Box("edtUploadURL")->text(), QStringLiteral("ftps://127.0.0.1/in"));
    EXPECT_EQ(Box("FTPUser")->text(), QStringLiteral("dave"));
    EXPECT_EQ(Box("FTPPass")->text(), QStringLiteral("pw"));
}

// The box says what it takes, to the eye and to a screen reader.
TEST_F(TfrmOptionsTest, TheUploadURLBoxSaysWhatItTakes) {
    QLineEdit& box = *Box("edtUploadURL");
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Label14"))->buddy(), &box);
    const std::string tip = box.toolTip().toStdString();
    for (const char* part : {"ftp://", "ftps://", "sftp://", "http://", "https://", "empty",
                             "FTP user and password", "#post"}) {
        EXPECT_NE(tip.find(part), std::string::npos) << part << " in " << tip;
    }
    EXPECT_FALSE(box.accessibleDescription().isEmpty());
    EXPECT_EQ(box.echoMode(), QLineEdit::Normal);
}

// A value longer than its box takes by typing (written into the file by hand) is
// shown whole and saved unchanged; the next showing limits typing again.
TEST_F(TfrmOptionsTest, LongerStoredNumbersSurviveOk) {
    TestSettings = StoredSettings();
    TestSettings.DownloadFileSize = 1099511627776;
    TestSettings.UploadSize = 10000000000000;
    TestSettings.MaxKbps = 1000000000;
    TestSettings.MaxTestTime = 120;
    TestSettings.FTPPort = -1;
    settings.WriteTestSettings(TestSettings);  // OK writes only what the boxes changed
    dialog->show();
    EXPECT_EQ(Box("DownloadSize")->text(), QStringLiteral("1099511627776"));
    EXPECT_EQ(Box("UploadSize")->text(), QStringLiteral("10000000000000"));
    QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
    const TestSettingsRecord saved = ReadBack(SettingsPath());
    EXPECT_EQ(saved.DownloadFileSize, 1099511627776);
    EXPECT_EQ(saved.UploadSize, 10000000000000);
    EXPECT_EQ(saved.MaxKbps, 1000000000);
    EXPECT_EQ(saved.MaxTestTime, 120);
    EXPECT_EQ(saved.FTPPort, -1);

    TestSettings.DownloadFileSize = 0;
    dialog->show();
    Retype("DownloadSize", QStringLiteral("12345678901234"));
    EXPECT_EQ(Box("DownloadSize")->text(), QStringLiteral("123456789012"));
}

// Enter in any box confirms, a number box included (its filter lets Enter by).
TEST_F(TfrmOptionsTest, EnterConfirmsLikeOk) {
    for (const char* box : {"DownloadURL", "MaxTestTime", "edtUploadURL", "edtConnections"}) {
        const int result = Exec([&] {
            Retype("MaxTestTime", QStringLiteral("5"));
            QTest::keyClick(Box(box), Qt::Key_Return);
        });
        EXPECT_EQ(result, QDialog::Accepted) << box;
        EXPECT_EQ(ReadBack(SettingsPath()).MaxTestTime, 5) << box;
    }
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(TfrmOptionsTest, CancelEscAndTheCloseBoxChangeNothing) {
    const struct {
        const char* way;
        std::function<void(TfrmOptions&)> dismiss;
    } ways[] = {
        {"Cancel",
         [](TfrmOptions& d) {
             QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CancelBtn")),
                               Qt::LeftButton);
         }},
        {"Esc",
         [](TfrmOptions& d) {
             QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("FTPHost")), Qt::Key_Escape);
         }},
        {"close box", [](TfrmOptions& d) { d.close(); }},
    };
    for (const auto& way : ways) {
        TestSettings = StoredSettings();
        const int result = Exec([&] {
            Retype("DownloadURL", QStringLiteral("http://127.0.0.1:1/other"));
            Retype("MaxKbps", QStringLiteral("1"));
            Retype("edtUploadURL", QStringLiteral("http://127.0.0.1:1/upload"));
            Retype("edtConnections", QStringLiteral("3"));
            QTest::mouseClick(Check("chkUpload"), Qt::LeftButton);
            way.dismiss(*dialog);
        });
        EXPECT_EQ(result, QDialog::Rejected) << way.way;
        ExpectSettings(TestSettings, StoredSettings());
        EXPECT_EQ(TestSettings.UploadURL, StoredSettings().UploadURL) << way.way;
        EXPECT_EQ(TestSettings.Connections, StoredSettings().Connections) << way.way;
        EXPECT_FALSE(SettingsFileExists()) << way.way;

        dialog->show();
        EXPECT_EQ(Box("DownloadURL")->text(), QStringLiteral("http://127.0.0.1:8080/file.bin"));
        EXPECT_EQ(Box("MaxKbps")->text(), QStringLiteral("2000"));
        EXPECT_FALSE(Check("chkUpload")->isChecked());
        dialog->hide();
    }
}

// Settings from the original platform are Windows-1252 text: each value shows as the
// text it was there (a valid UTF-8 value as UTF-8), and OK writes back byte for byte
// what the user did not edit; an edited value is stored as UTF-8.
TEST_F(TfrmOptionsTest, OriginalPlatformTextShowsRightAndKeepsItsBytes) {
    const std::string before =
        "[Download]\r\nDownloadFileURL=http://127.0.0.1/d\xE9j\xE0 \x80.bin\r\n"
        "DownloadFileSize=0\r\nDoTest=0\r\n[Upload]\r\nFTPHost=127.0.0.1\r\nFTPPort=21\r\n"
        "FTPUser=m\xFCller\r\nFTPPass=protected:p\xE4ss\x81\r\nFTPDir=/\xC3\xA9t\xC3\xA9\r\n"
        "UploadURL=ftp://127.0.0.1/"
        "d\xE9p\xF4t\r\nDoTest=0\r\n[Misc]\r\nMaxKbps=1000\r\nMaxTestTime=10\r\nSaveResults=0\r\n";
    {
        QFile file(QString::fromStdString(SettingsPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before.data(), static_cast<qint64>(before.size()));
    }
    settings.ReadSettings(TestSettings, {});
    const auto ok = [this] { QTest::mouseClick(Button("OKBtn"), Qt::LeftButton); };
    const auto fileText = [this] {
        QFile file(QString::fromStdString(SettingsPath()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    ASSERT_EQ(Exec([&] {
                  EXPECT_EQ(Box("DownloadURL")->text(),
                            QString::fromUtf8("http://127.0.0.1/d\u00E9j\u00E0 \u20AC.bin"));
                  EXPECT_EQ(Box("FTPUser")->text(), QString::fromUtf8("m\u00FCller"));
                  EXPECT_EQ(Box("FTPPass")->text(), QString::fromUtf8("p\u00E4ss\u0081"));
                  EXPECT_EQ(Box("FTPDir")->text(), QString::fromUtf8("/\u00E9t\u00E9"));
                  EXPECT_EQ(Box("edtUploadURL")->text(),
                            QString::fromUtf8("ftp://127.0.0.1/d\u00E9p\u00F4t"));
                  ok();
              }),
              QDialog::Accepted);
    EXPECT_EQ(TestSettings.FTPPass, "p\xE4ss\x81");
    EXPECT_EQ(fileText(), before);

    ASSERT_EQ(Exec([&] {
                  Box("FTPUser")->setText(QString::fromUtf8("m\u00FCllerin"));
                  ok();
              }),
              QDialog::Accepted);
    std::string expected = before;
    expected.replace(expected.find("m\xFCller"), 6, "m\xC3\xBCllerin");
    EXPECT_EQ(fileText(), expected);
    EXPECT_EQ(TestSettings.FTPUser, "m\xC3\xBCllerin");
}

// No protection to be had (the key file cannot be used): OK still saves, leaves the
// password out, and says so once.
class NoKeyProtector final : public SecretProtector {
  public:
    std::optional<std::string> Protect(const std::string&) override { return std::nullopt; }
    bool IsProtected(const std::string&) const override { return false; }
    std::optional<std::string> Unprotect(const std::string&) override { return std::nullopt; }
};

TEST_F(TfrmOptionsTest, PasswordLeftOutForWantOfAKeyIsToldOnce) {
    NoKeyProtector noKey;
    SettingsFile withoutKey(SettingsPath(), noKey);
    dialog = std::make_unique<TfrmOptions>(withoutKey, notifier, nullptr);
    const std::vector<std::string> warning = {
        "beep:exclamation", "box:warning:" + std::string(TfrmOptions::kPasswordLeftOutText)};
    const auto saveWith = [&](const char* password) {
        notifier.events.clear();
        EXPECT_EQ(Exec([&] {
                      Retype("FTPPass", QString::fromLatin1(password));
                      QTest::mouseClick(Button("OKBtn"), Qt::LeftButton);
                  }),
                  QDialog::Accepted);
        return notifier.events;
    };
    EXPECT_EQ(saveWith(""), std::vector<std::string>{});  // nothing to leave out
    EXPECT_EQ(saveWith("s3cret"), warning);
    EXPECT_EQ(saveWith("other"), std::vector<std::string>{});
    EXPECT_EQ(TestSettings.FTPPass, "other");
    EXPECT_EQ(ReadBack(SettingsPath()).FTPPass, "");
}

// The parent of the file's path is a regular file: refused even for root.
TEST_F(TfrmOptionsTest, UnwritableFileShowsTheErrorBoxAndKeepsTheDialogOpen) {
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::string path = folder.filePath(QStringLiteral("blocker/quindle.ini")).toStdString();
    SettingsFile blocked(path, protector);
    TfrmOptions blockedDialog(blocked, notifier, nullptr);
    bool openDuringBox = false;
    notifier.onBox = [&] { openDuringBox = blockedDialog.isVisible(); };

    blockedDialog.show();
    auto* url = blockedDialog.findChild<QLineEdit*>(QStringLiteral("DownloadURL"));
    url->setText(QStringLiteral("http://127.0.0.1:8080/new.bin"));
    QTest::mouseClick(blockedDialog.findChild<QPushButton*>(QStringLiteral("OKBtn")),
                      Qt::LeftButton);

    EXPECT_EQ(notifier.events,
              std::vector<std::string>{"box:error:Unable to write to " + path + "."});
    EXPECT_TRUE(openDuringBox);
    EXPECT_TRUE(blockedDialog.isVisible());
    EXPECT_NE(blockedDialog.result(), QDialog::Accepted);
    EXPECT_EQ(TestSettings.DownloadFileURL, "http://127.0.0.1:8080/new.bin");
    EXPECT_EQ(url->text(), QStringLiteral("http://127.0.0.1:8080/new.bin"));
}

// The far end fills what it stands for as its box is left, says what it filled, and OK
// keeps it with the rest; a responsiveness configuration fills only the probes.
TEST_F(TfrmOptionsTest, AFarEndFillsTheBoxesItStandsForAndSaysSo) {
    const struct {
        const char* typed;
        const char* download;  // as the boxes then read
        const char* upload;
        bool bothTests;
        const char* said;  // the start of the line under the box
    } cases[] = {
        {"192.168.1.20:8642", "http://192.168.1.20:8642/download/100000000",
         "http://192.168.1.20:8642/upload", true, "Filled in: the Download URL and Bytes"},
        {"https://far.example/.well-known/nq", "http://127.0.0.1:8080/file.bin",
         "sftp://127.0.0.1:2222/upload", false, "Latency is on."},
        {"far example", "http://127.0.0.1:8080/file.bin", "sftp://127.0.0.1:2222/upload", false,
         "Not a far end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TestSettings = StoredSettings();
        TestSettings.Latency = false;
        dialog = std::make_unique<TfrmOptions>(settings, notifier, nullptr);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), 1000));
        Box("edtFarEnd")->setFocus();
        Retype("edtFarEnd", QString::fromLatin1(c.typed));
        QTest::keyClick(Box("edtFarEnd"), Qt::Key_Tab);
        EXPECT_EQ(Box("DownloadURL")->text().toStdString(), c.download);
        EXPECT_EQ(Box("edtUploadURL")->text().toStdString(), c.upload);
        EXPECT_EQ(Check("chkUpload")->isChecked(), c.bothTests);
        EXPECT_EQ(Check("chkLatency")->isChecked(), c.said[0] != 'N');
        const QLabel* said = dialog->findChild<QLabel*>(QStringLiteral("lblFarEndSet"));
        EXPECT_TRUE(said->text().startsWith(QString::fromLatin1(c.said)))
            << said->text().toStdString();
        EXPECT_LE(said->heightForWidth(said->width()), said->height()) << "said whole";
        dialog->hide();
    }

    std::remove(SettingsPath().c_str());
    TestSettings = StoredSettings();
    const int result = Exec([&] {
        Retype("edtFarEnd", QStringLiteral("10.0.0.2"));
        QTest::keyClick(Box("edtFarEnd"), Qt::Key_Return);  // left and confirmed at once
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(ReadBack(SettingsPath()).FarEnd, "10.0.0.2");
    const TestSettingsRecord& read = TestSettings;
    EXPECT_EQ(read.DownloadFileURL, "http://10.0.0.2:8642/download/100000000");
    EXPECT_EQ(read.DownloadFileSize, 100000000);
    EXPECT_EQ(read.UploadURL, "http://10.0.0.2:8642/upload");
    EXPECT_EQ(read.UploadSize, 5000000000) << "the user's own upload size stays";
    EXPECT_TRUE(read.DoDownloadTest && read.DoUploadTest);
}

TEST_F(TfrmOptionsTest, OkRefusesAFarEndThatNamesNone) {
    ClickOkWith("edtFarEnd", "ftp://far.example/");
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(notifier.events, (std::vector<std::string>{
                                   "beep:exclamation",
                                   "box:warning:" + std::string(TfrmOptions::kFarEndRefusedText)}));
    EXPECT_EQ(dialog->focusWidget(), Box("edtFarEnd"));
    EXPECT_FALSE(SettingsFileExists());
}

// With an Upload URL the FTP host, port and folder are unused, and shown so; the login
// stays in use.
TEST_F(TfrmOptionsTest, AnUploadURLShowsTheFtpServerBoxesUnused) {
    TestSettings = StoredSettings();
    dialog->show();
    for (const bool urlSet : {true, false, true}) {
        Retype("edtUploadURL", urlSet ? QStringLiteral("http://h.test/up") : QString());
        for (const char* name : {"FTPHost", "FTPPort", "FTPDir"}) {
            EXPECT_EQ(Box(name)->isEnabled(), !urlSet) << name;
            EXPECT_EQ(Box(name)->toolTip().isEmpty(), !urlSet) << name;
        }
        EXPECT_TRUE(Box("FTPUser")->isEnabled() && Box("FTPPass")->isEnabled());
    }
}

// A screen reader names every control by its label or text and says what it is for.
TEST_F(TfrmOptionsTest, EveryControlIsNamedAndDescribed) {
    dialog->show();
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QAbstractButton*>(control)) {
            continue;
        }
        SCOPED_TRACE(control->objectName().toStdString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
    }
}

TEST_F(TfrmOptionsTest, TabRunsThroughTheGroupsInOrderThenTheButtons) {
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), 1000));
    const std::vector<std::string> expected = {
        "DownloadURL",    "DownloadSize",   "chkDownload", "FTPHost",      "FTPPort",
        "FTPUser",        "FTPPass",        "FTPDir",      "chkUpload",    "MaxKbps",
        "MaxTestTime",    "chkSaveResults", "edtFarEnd",   "edtUploadURL", "UploadSize",
        "edtConnections", "chkLatency",     "chkHistory",  "edtInterface", "cboAddressFamily",
        "OKBtn",          "CancelBtn",      "DownloadURL"};
    std::vector<std::string> visited;
    for (size_t i = 0; i < expected.size() && QApplication::focusWidget() != nullptr; ++i) {
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(TfrmOptionsTest, FixedDialogInThePlatformSansWhereEveryTextFits) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Configure"));
    // 260 pixels higher than the 405 it was: below the others a group for where to
    // test (the far end, what it filled, the Upload URL) and one for how (the way out
    // among them).
    EXPECT_EQ(dialog->minimumSize(), QSize(370, 665));
    EXPECT_EQ(dialog->maximumSize(), QSize(370, 665));
    const QFontInfo font(dialog->font());
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pixelSize(), 11);
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
    for (const QCheckBox* check : dialog->findChildren<QCheckBox*>()) {
        EXPECT_LE(check->sizeHint().width(), check->width()) << check->text().toStdString();
    }
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_LT(textWidth, button->width() - 8) << button->text().toStdString();
    }
    for (const char* name :
         {"DownloadSize", "FTPPort", "MaxKbps", "MaxTestTime", "UploadSize", "edtConnections"}) {
        const QLineEdit& box = *Box(name);
        const QString longest(box.maxLength(), u'0');
        EXPECT_LE(box.fontMetrics().horizontalAdvance(longest), TextRoom(box)) << name;
    }
    EXPECT_TRUE(Button("OKBtn")->isDefault());
}

TEST_F(TfrmOptionsTest, EveryShowingIsCentredOnTheMainWindow) {
    QWidget mainWindow;
    mainWindow.setGeometry(200, 150, 600, 500);
    mainWindow.show();
    auto* child = new TfrmOptions(settings, notifier, &mainWindow);
    for (int showing = 0; showing < 2; ++showing) {
        child->show();
        const QPoint offset = child->frameGeometry().center() - mainWindow.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 1) << "showing " << showing;
        child->move(0, 0);  // the user drags it away before closing it
        child->hide();
    }
}

TEST_F(TfrmOptionsTest, F1AsksForTheDialogsHelpTopic) {
    QSignalSpy help(dialog.get(), &TfrmOptions::HelpRequested);
    dialog->show();
    QTest::keyClick(Box("FTPHost"), Qt::Key_F1);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help.at(0).at(0).toInt(), 1000);
}

// "Perform this test" sits on its group's top edge. Behind it the dialog must look as
// it does beside it, in any palette: the window above the edge, the group's inside below.
TEST_F(TfrmOptionsTest, ThePerformBoxesLeaveNoPatchOnTheGroupsEdge) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2e));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x22));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    const QPalette light = QApplication::palette();
    dialog->show();
    for (const QPalette& palette : {dark, light}) {
        QApplication::setPalette(palette);
        QApplication::processEvents();
        const QImage picture = dialog->grab().toImage();
        for (const char* name : {"chkDownload", "chkUpload"}) {
            const auto* check = dialog->findChild<QCheckBox*>(name);
            const QRect place(check->mapTo(dialog.get(), QPoint(0, 0)), check->size());
            for (const int row : {place.top(), place.bottom()}) {
                const QRgb beside = picture.pixel(place.left() - 3, row);
                int differing = 0;
                for (int x = place.left(); x <= place.right(); ++x) {
                    differing += picture.pixel(x, row) != beside ? 1 : 0;
                }
                EXPECT_EQ(differing, 0) << name << " row " << row - place.top();
            }
        }
    }
    QApplication::setPalette(light);
}

}  // namespace
}  // namespace quindle::test
