// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every window drawn whole at the scale this run has (QT_SCALE_FACTOR 1, 1.5 and 2 in
// turn), with the widest texts its controls can get, and with a larger desktop font; in
// English and again in German (LC_ALL), whose texts are longer.

#include "tests/ui/text_fit.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>

#include "adapters/qt_core/translated_text.h"
#include "adapters/qt_widgets/qt_notifier.h"
#include "help/engine/help_window.h"
#include "tests/support/main_window_fixture.h"
#include "ui/options/tfrm_options.h"
#include "ui/scale_label.h"

namespace quindle::test {
namespace {

std::string Faults(const QWidget& window) {
    std::string all;
    for (const std::string& fault : ClippedTexts(window)) {
        all += fault + "\n";
    }
    return all;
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

// Each number box of the dialog holds as many digits as it takes by typing, unscrolled.
std::string NumberBoxFaults(const QWidget& dialog) {
    std::string all;
    for (const char* name :
         {"DownloadSize", "FTPPort", "MaxKbps", "MaxTestTime", "UploadSize", "edtConnections"}) {
        const auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        if (box == nullptr) {
            all += std::string(name) + ": missing\n";
            continue;
        }
        const QString widest(box->maxLength(), u'0');  // the digits are equally wide
        const int needed = box->fontMetrics().horizontalAdvance(widest);
        if (needed > TextRoom(*box)) {
            all += std::string(name) + ": " + std::to_string(needed) + " in " +
                   std::to_string(TextRoom(*box)) + "\n";
        }
    }
    return all;
}

class TextFitTest : public MainWindowTest {
  protected:
    // Both panels, a hand-edited five-digit full scale, and the widest results.
    void OpenWithWidestTexts() {
        WriteSettings("[Download]\nDoTest=1\n[Upload]\nDoTest=1\n[Misc]\nMaxKbps=99999\n");
        OpenWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Label("lblStatus").setText(Translated(std::string("Testing downstream speed...")));
        Label("TestTimeLbl").setText(QStringLiteral("99"));
        for (const char* bits : {"lblKbpsDown", "lblKbpsUp"}) {
            Label(bits).setText(QStringLiteral("99999.99 Mbits/sec"));
        }
        for (const char* bytes : {"lblKBsDown", "lblKBsUp"}) {
            Label(bytes).setText(QStringLiteral("1000000 KBytes/sec"));
        }
    }
};

TEST_F(TextFitTest, TheMainWindowShowsEveryTextWhole) {
    OpenWithWidestTexts();
    EXPECT_EQ(Faults(*window), "");
    EXPECT_EQ(Text("DownMaxLbl"), "99999");
    // The status line is centred under the progress bar.
    EXPECT_NEAR(Label("lblStatus").geometry().center().x(),
                Widget<QProgressBar>("ProgressBar").geometry().center().x(), 1);
}

// A full scale of 100 Gbit/s less a kilobit: cut short to what its label holds,
// wherever the label's width falls.
TEST_F(TextFitTest, AFullScaleTooWideForItsLabelIsShortenedToFit) {
    WriteSettings("[Download]\nDoTest=1\n[Upload]\nDoTest=1\n[Misc]\nMaxKbps=99999999\n");
    OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(Faults(*window), "");
    // With the decimal separator of the user's locale.
    const auto inLocale = [](std::string text) {
        const size_t point = text.find('.');
        return point == std::string::npos
                   ? text
                   : text.replace(point, 1, QLocale().decimalPoint().toStdString());
    };
    EXPECT_EQ(Text("DownMaxLbl"), inLocale("99.9 G"));
    EXPECT_EQ(Text("UpMaxLbl"), inLocale("99.9 G"));

    QLabel& scale = Label("UpMaxLbl");
    const struct {
        int width;
        const char* text;
    } cases[] = {{80, "99999999"}, {29, "99.9 G"}, {20, "99 G"}, {4, "99G"}};
    for (const auto& c : cases) {
        scale.resize(c.width, scale.height());
        ShowFullScale(scale, 99999999);
        EXPECT_EQ(scale.text().toStdString(), inLocale(c.text)) << c.width;
        if (c.width > 4) {  // the narrowest holds nothing whole; it gets the shortest form
            EXPECT_EQ(Faults(scale), "") << c.width;
        }
    }
}

// The first start's hint is longer than any text of a run; it fits the status line at
// the standard desktop font and at a larger one.
TEST_F(TextFitTest, TheHintOfAFirstStartIsShownWhole) {
    const QFont desktop = QApplication::font();
    QFont larger = desktop;
    larger.setPointSizeF(desktop.pointSizeF() * 1.5);
    for (const QFont& font : {desktop, larger}) {
        SCOPED_TRACE(font.pointSizeF());
        QApplication::setFont(font);
        OpenWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_EQ(Label("lblStatus").text(),
                  QCoreApplication::translate("quindle::TfrmMain", TfrmMain::kConfigureHintText));
        EXPECT_EQ(Faults(*window), "");
    }
    QApplication::setFont(desktop);
}

TEST_F(TextFitTest, TheConfigureDialogShowsEveryTextWhole) {
    OpenWindow();
    TfrmOptions dialog(settings, notifier, window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(Faults(dialog), "");
    EXPECT_EQ(NumberBoxFaults(dialog), "");
}

TEST_F(TextFitTest, NoTitleInTheHelpContentsIsCut) {
    OpenWindow();
    help::engine::HelpWindow help(help::engine::ChmFile::Open(QUINDLE_SHIPPED_CHM), window.get());
    help.ShowDefaultTopic();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    QTreeWidget& contents = help.Contents();
    const QFontMetrics metrics(contents.font());
    int titles = 0;
    for (QTreeWidgetItemIterator it(&contents); *it; ++it, ++titles) {
        const QRect row = contents.visualItemRect(*it);
        const int textEnd = row.left() + metrics.horizontalAdvance((*it)->text(0));
        EXPECT_LE(textEnd, contents.viewport()->width()) << (*it)->text(0).toStdString();
    }
    EXPECT_GE(titles, 7);
    EXPECT_EQ(Faults(help), "");
}

// The window's boxes at their longest, in the language of the run: whole on the screen at
// each scale, a long text wrapped rather than cut. A path has no space to wrap at.
TEST_F(TextFitTest, EveryBoxIsShownWholeOnTheScreen) {
    OpenWindow();
    const std::string path = "/home/" + std::string(40, 'x') + "/.local/state/quindle/quindle.log";
    // As the window and the tests word them; a long host and the longest cause under it.
    const std::string host = "upload." + std::string(30, 'x') + ".example.net";
    const struct {
        BoxKind kind;
        UserText text;
        UserText detail;
    } boxes[] = {
        {BoxKind::Warning, {TfrmMain::kPasswordUnreadableText, {}}, {}},
        {BoxKind::Warning, {TfrmOptions::kPasswordLeftOutText, {}}, {}},
        {BoxKind::Information, {"The speed test was cancelled.", {}}, {}},
        {BoxKind::Warning,
         {"The specified file \"%1\" could not be opened (Status: %2).", {path, "31"}},
         {}},
        {BoxKind::Plain,
         {"Unable to connect to %1", {host}},
         {"The server's host key is not in ~/.ssh/known_hosts (connect once with ssh to check "
          "and keep it).",
          {}}},
        {BoxKind::Error, {"Unable to write to %1.", {path}}, {}},
    };
    std::vector<std::string> faults;
    int shown = 0;
    QtNotifier::SetBoxObserver([&](QMessageBox& box) {
        ++shown;
        const QRect screen = box.screen()->availableGeometry();
        if (!screen.contains(box.frameGeometry())) {
            faults.push_back(box.text().toStdString() + ": leaves the screen");
        }
        for (const std::string& fault : ClippedTexts(box)) {
            faults.push_back(box.text().toStdString() + ": " + fault);
        }
    });
    QtNotifier notifier;
    for (const auto& box : boxes) {
        notifier.ShowMessage(box.kind, box.text, box.detail);
    }
    QtNotifier::SetBoxObserver({});
    EXPECT_EQ(shown, std::size(boxes));
    EXPECT_EQ(faults, std::vector<std::string>());
}

// Each key marked with "&" reaches one control of its window, in the language of the run.
TEST_F(TextFitTest, EveryAcceleratorOfAWindowIsItsOwn) {
    OpenWithWidestTexts();
    TfrmOptions dialog(settings, notifier, window.get());
    dialog.show();
    help::engine::HelpWindow help(help::engine::ChmFile::Open(QUINDLE_SHIPPED_CHM), window.get());
    help.ShowDefaultTopic();
    help.show();
    for (const QWidget* shown : {static_cast<QWidget*>(window.get()),
                                 static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&help)}) {
        for (const std::string& clash : ClashingAccelerators(*shown)) {
            ADD_FAILURE() << shown->windowTitle().toStdString() << ": " << clash;
        }
    }
}

// A user who chose a larger desktop font gets it here too, in a window grown to fit.
TEST_F(TextFitTest, ALargerDesktopFontIsFollowedAndTheWindowGrows) {
    const QFont desktop = QApplication::font();
    OpenWithWidestTexts();
    const QSize standard = window->size();
    const qreal standardText = QFontInfo(Label("lblKbpsDown").font()).pixelSize();
    window.reset();

    QFont larger = desktop;
    larger.setPointSizeF(desktop.pointSizeF() * 1.5);
    QApplication::setFont(larger);
    OpenWithWidestTexts();
    EXPECT_GT(QFontInfo(Label("lblKbpsDown").font()).pixelSize(), standardText * 1.3);
    EXPECT_GT(window->width(), standard.width() * 1.3);
    EXPECT_GT(window->height(), standard.height() * 1.3);
    EXPECT_EQ(Faults(*window), "");

    TfrmOptions dialog(settings, notifier, window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_GT(dialog.width(), 370 * 1.3);
    EXPECT_EQ(Faults(dialog), "");
    EXPECT_EQ(NumberBoxFaults(dialog), "");
    QApplication::setFont(desktop);
}

}  // namespace
}  // namespace quindle::test
