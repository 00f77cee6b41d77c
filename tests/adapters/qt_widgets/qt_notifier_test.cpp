// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_widgets/qt_notifier.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <optional>

namespace quindle {
namespace {

// What a test saw of a box while it stood open.
struct SeenBox {
    QString caption;
    QString text;
    QString informativeText;
    // Of the label that shows the informative text, where there is one.
    std::optional<Qt::TextFormat> informativeFormat;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    int buttons = 0;
    bool okButton = false;
    bool modal = false;
    QPoint centre;
    QWidget* parent = nullptr;
};

class QtNotifierTest : public testing::Test {
  protected:
    void SetUp() override {
        QtNotifier::SetBoxObserver([this](QMessageBox& box) {
            SeenBox seen;
            seen.caption = box.windowTitle();
            seen.text = box.text();
            seen.informativeText = box.informativeText();
            if (const auto* label =
                    box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
                seen.informativeFormat = label->textFormat();
            }
            seen.icon = box.icon();
            seen.format = box.textFormat();
            seen.buttons = static_cast<int>(box.buttons().size());
            seen.okButton = box.button(QMessageBox::Ok) != nullptr;
            seen.modal = QApplication::activeModalWidget() == &box;
            seen.centre = box.frameGeometry().center();
            seen.parent = box.parentWidget();
            seenBoxes_.push_back(seen);
            box.button(QMessageBox::Ok)->click();
        });
    }
    void TearDown() override { QtNotifier::SetBoxObserver({}); }

    static QPoint ScreenCentre() {
        return QGuiApplication::primaryScreen()->availableGeometry().center();
    }

    QtNotifier notifier_;
    std::vector<SeenBox> seenBoxes_;
};

struct BoxCase {
    BoxKind kind;
    const char* caption;
    QMessageBox::Icon icon;
};

TEST_F(QtNotifierTest, EachKindIsAModalBoxWithItsCaptionIconAndOneOkButtonCentredOnTheScreen) {
    const BoxCase cases[] = {
        {BoxKind::Plain, "Quindle", QMessageBox::NoIcon},
        {BoxKind::Warning, "Warning", QMessageBox::Warning},
        {BoxKind::Information, "Information", QMessageBox::Information},
        {BoxKind::Error, "Quindle", QMessageBox::Critical},
    };
    for (const BoxCase& c : cases) {
        seenBoxes_.clear();
        notifier_.ShowMessage(c.kind, {"The log file could not be found.", {}}, {});
        ASSERT_EQ(seenBoxes_.size(), 1u) << c.caption;
        const SeenBox& seen = seenBoxes_[0];
        EXPECT_EQ(seen.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(seen.icon, c.icon) << c.caption;
        EXPECT_EQ(seen.text, QStringLiteral("The log file could not be found."));
        EXPECT_EQ(seen.informativeText, QString()) << c.caption;
        EXPECT_EQ(seen.buttons, 1) << c.caption;
        EXPECT_TRUE(seen.okButton) << c.caption;
        EXPECT_TRUE(seen.modal) << c.caption;
        EXPECT_LE((seen.centre - ScreenCentre()).manhattanLength(), 1) << c.caption;
    }
}

// A box raised over the main window belongs to it (so it stays on top and blocks
// it), yet stands in the middle of the screen rather than over the window.
TEST_F(QtNotifierTest, ABoxOverTheMainWindowBelongsToItButIsCentredOnTheScreen) {
    QWidget window;
    window.setGeometry(10, 10, 200, 120);
    window.show();
    QApplication::setActiveWindow(&window);

    notifier_.ShowMessage(BoxKind::Warning,
                          {"The specified file \"%1\" could not be opened", {"/tmp/a b"}}, {});

    ASSERT_EQ(seenBoxes_.size(), 1u);
    EXPECT_EQ(seenBoxes_[0].parent, &window);
    EXPECT_LE((seenBoxes_[0].centre - ScreenCentre()).manhattanLength(), 1);
}

// The values go into the pattern after it is looked up, and the cause stands under the
// message; a server's reply in it is shown as it came, never as markup.
TEST_F(QtNotifierTest, TextAndCauseAreShownAsWrittenNeverAsMarkup) {
    notifier_.ShowMessage(BoxKind::Plain, {"Unable to open %1", {"<b>ftp://host/</b> & %2"}},
                          {"The server refused the login: %1", {"530 <i>No</i> & go away"}});
    ASSERT_EQ(seenBoxes_.size(), 1u);
    EXPECT_EQ(seenBoxes_[0].text, QStringLiteral("Unable to open <b>ftp://host/</b> & %2"));
    EXPECT_EQ(seenBoxes_[0].format, Qt::PlainText);
    EXPECT_EQ(seenBoxes_[0].informativeText,
              QStringLiteral("The server refused the login: 530 <i>No</i> & go away"));
    EXPECT_EQ(seenBoxes_[0].informativeFormat, Qt::PlainText);
}

// Tests of the window rely on this: a box an observer does not close never waits.
TEST_F(QtNotifierTest, ABoxTheObserverLeavesOpenIsClosedForIt) {
    int observed = 0;
    QtNotifier::SetBoxObserver([&observed](QMessageBox&) { ++observed; });
    notifier_.ShowMessage(BoxKind::Information, {"The speed test was cancelled.", {}}, {});
    notifier_.ShowMessage(BoxKind::Information, {"The speed test was cancelled.", {}}, {});
    EXPECT_EQ(observed, 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Without a sound server the beep falls back to the toolkit's, and says nothing.
TEST_F(QtNotifierTest, BeepsReturnQuietlyWithoutASoundServer) {
    testing::internal::CaptureStderr();
    for (BeepKind kind : {BeepKind::Default, BeepKind::Exclamation, BeepKind::Asterisk}) {
        notifier_.Beep(kind);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace quindle
