// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <vector>

#include "tests/ui/options/options_fixture.h"
#include "ui/options/numeric_key_filter.h"

namespace quindle::test {
namespace {

constexpr const char* kNumberBoxes[] = {"DownloadSize", "FTPPort",    "MaxKbps",
                                        "MaxTestTime",  "UploadSize", "edtConnections"};

TEST(NumericKeyFilterTest, DigitsAndBackspacePassEverythingElseBeepsAndBecomesNull) {
    struct Case {
        char key;
        bool passes;
    };
    // '/' and ':' sit right beside the digits.
    const Case cases[] = {{'0', true},  {'5', true},  {'9', true},  {kBackspace, true},
                          {'a', false}, {'Z', false}, {'-', false}, {' ', false},
                          {'$', false}, {'/', false}, {':', false}, {'\r', false}};
    for (const Case& c : cases) {
        RecordingNotifier notifier;
        EXPECT_EQ(NumericKeyFilter(c.key, notifier), c.passes ? c.key : 0) << int{c.key};
        const std::vector<std::string> beeps =
            c.passes ? std::vector<std::string>{} : std::vector<std::string>{"beep:default"};
        EXPECT_EQ(notifier.events, beeps) << int{c.key};
    }
}

class NumberBoxTypingTest : public OptionsDialogTest {
  protected:
    void SetUp() override { dialog->show(); }
};

TEST_F(NumberBoxTypingTest, TypingALetterInDownloadSizeBeepsAndLeavesTheBoxUnchanged) {
    QLineEdit* box = Box("DownloadSize");
    box->setText(QStringLiteral("123"));
    QTest::keyClick(box, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(box->text(), QStringLiteral("123"));
    EXPECT_EQ(Beeps(), 1);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    EXPECT_EQ(Beeps(), 1);
}

TEST_F(NumberBoxTypingTest, EveryNumberBoxTakesDigitsAndDropsOtherCharacters) {
    for (const char* name : kNumberBoxes) {
        QLineEdit* box = Box(name);
        box->clear();
        const int before = Beeps();
        QTest::keyClicks(box, QStringLiteral("1a- 2"));
        EXPECT_EQ(box->text(), QStringLiteral("12")) << name;
        EXPECT_EQ(Beeps() - before, 3) << name;
    }
}

TEST_F(NumberBoxTypingTest, KeysThatTypeNoTextAndShortcutsPassWithoutABeep) {
    QLineEdit* box = Box("FTPPort");
    box->setText(QStringLiteral("2121"));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("21"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);  // select all
    QTest::keyClicks(box, QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(NumberBoxTypingTest, EachBoxStopsAtItsLength) {
    const struct {
        const char* name;
        int length;
    } cases[] = {{"DownloadSize", 12}, {"FTPPort", 5},     {"MaxKbps", 8},
                 {"MaxTestTime", 2},   {"UploadSize", 12}, {"edtConnections", 2}};
    const QString digits = QStringLiteral("12345678901234567890");
    for (const auto& c : cases) {
        QLineEdit* box = Box(c.name);
        box->clear();
        QTest::keyClicks(box, digits);
        EXPECT_EQ(box->text(), digits.left(c.length)) << c.name;
    }
}

// A key press or an input method that types several characters at once: each
// character is judged on its own.
TEST_F(NumberBoxTypingTest, TextOfSeveralCharactersGoesThroughPerCharacter) {
    QLineEdit* box = Box("MaxKbps");
    box->clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("4x5"));
    QApplication::sendEvent(box, &press);
    EXPECT_EQ(box->text(), QStringLiteral("45"));
    EXPECT_EQ(Beeps(), 1);

    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("7b8"));
    QApplication::sendEvent(box, &composed);
    EXPECT_EQ(box->text(), QStringLiteral("4578"));
    EXPECT_EQ(Beeps(), 2);
}

TEST_F(NumberBoxTypingTest, PastedTextIsNotFiltered) {
    QLineEdit* box = Box("DownloadSize");
    box->clear();
    QApplication::clipboard()->setText(QStringLiteral("12abc"));
    box->paste();
    EXPECT_EQ(box->text(), QStringLiteral("12abc"));
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(NumberBoxTypingTest, TextBoxesTakeAnyCharacter) {
    QLineEdit* box = Box("FTPUser");
    box->clear();
    QTest::keyClicks(box, QStringLiteral("a-b 9"));
    EXPECT_EQ(box->text(), QStringLiteral("a-b 9"));
    EXPECT_EQ(Beeps(), 0);
}

}  // namespace
}  // namespace quindle::test
