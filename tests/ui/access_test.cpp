// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows from the keyboard and through a screen reader's eyes (Qt's accessibility
// interfaces, which AT-SPI serves), and readable on a dark palette.

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>
#include <functional>
#include <set>

#include "help/engine/chm_browser.h"
#include "help/engine/help_window.h"
#include "help/engine/readable_colour.h"
#include "tests/support/closing_dialog.h"
#include "tests/support/main_window_fixture.h"
#include "ui/options/tfrm_options.h"

namespace quindle::test {
namespace {

using help::engine::ContrastRatio;

// Every named control of a window as a screen reader meets it: role, name, description.
struct Seen {
    std::string object;
    QAccessible::Role role;
    std::string name;
    std::string description;
};

void Walk(QAccessibleInterface* node, std::vector<Seen>& seen) {
    if (!node || node->state().invisible) {
        return;
    }
    const QObject* object = node->object();
    seen.push_back({object ? object->objectName().toStdString() : std::string(), node->role(),
                    node->text(QAccessible::Name).toStdString(),
                    node->text(QAccessible::Description).toStdString()});
    for (int i = 0; i < node->childCount(); ++i) {
        Walk(node->child(i), seen);
    }
}

std::vector<Seen> ReadAloud(QWidget& window) {
    std::vector<Seen> seen;
    Walk(QAccessible::queryAccessibleInterface(&window), seen);
    return seen;
}

// The controls a user acts on or reads; the window's own frame parts are left out.
bool IsControl(QAccessible::Role role) {
    static const std::set<QAccessible::Role> kControls = {
        QAccessible::Button,       QAccessible::PushButton, QAccessible::CheckBox,
        QAccessible::EditableText, QAccessible::StaticText, QAccessible::ProgressBar,
        QAccessible::Grouping,     QAccessible::PageTab,    QAccessible::List,
        QAccessible::Tree,         QAccessible::Document,   QAccessible::Link};
    return kControls.contains(role);
}

std::string Unnamed(QWidget& window) {
    std::string unnamed;
    for (const Seen& s : ReadAloud(window)) {
        if (IsControl(s.role) && s.name.empty()) {
            unnamed += (s.object.empty() ? "role " + std::to_string(s.role) : s.object) + "\n";
        }
    }
    return unnamed;
}

std::string DescriptionOf(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget)
        ->text(QAccessible::Description)
        .toStdString();
}

class AccessTest : public MainWindowTest {
  protected:
    AccessTest() { help::HelpSystem::Instance().SetWinHelpTester(helpRequests); }
    ~AccessTest() override {
        help::HelpSystem::Instance().SetWinHelpTester(nullptr);
        QApplication::setPalette(originalPalette);
    }

    void OpenActiveWindow() {
        OpenWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QWidget* Focused() const { return QApplication::focusWidget(); }
    void Press(Qt::Key key) const { QTest::keyClick(Focused(), key); }

    std::shared_ptr<RecordingHelpTester> helpRequests = std::make_shared<RecordingHelpTester>();
    const QPalette originalPalette = QApplication::palette();
};

TEST_F(AccessTest, AScreenReaderFindsEveryControlNamedAndTheResultsDescribed) {
    WriteSettings(
        "[Download]\nDoTest=1\nDownloadFileURL=http://x/f\nDownloadFileSize=312500\n"
        "[Upload]\nDoTest=1\n[Misc]\nMaxKbps=2000\n");
    net.bodySize = 312500;
    net.chunk = 3125;
    PaceTransfers(312500, 0);
    OpenWindow();
    // The countdown and the bar as they stand in the middle of the download.
    std::string countdown;
    std::string bar;
    net.onTransfer = [this, pace = net.onTransfer, &countdown, &bar] {
        pace();
        if (net.readOffset > 150000 && countdown.empty()) {
            countdown = DescriptionOf(Label("TestTimeLbl"));
            bar = DescriptionOf(Widget<QProgressBar>("DownSpeedBar"));
        }
    };
    EXPECT_EQ(DescriptionOf(Widget<QGroupBox>("UpGroup")),
              "not measured yet. Click or press Enter for the details of the last run");
    Click("StartBtn");
    EXPECT_EQ(Unnamed(*window), "");
    // The toolbar's buttons, the one it shows only when it runs out of room too.
    for (QAbstractButton* button :
         Widget<QToolBar>("TBToolbar1").findChildren<QAbstractButton*>()) {
        EXPECT_NE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QString())
            << button->objectName().toStdString();
    }
    EXPECT_EQ(DescriptionOf(Label("lblKbpsDown")), "2.5 Mbits/sec");
    EXPECT_EQ(DescriptionOf(Label("lblKBsDown")), "312 KBytes/sec");
    EXPECT_EQ(DescriptionOf(Label("lblKbpsUp")), "0 Kbits/sec");
    EXPECT_EQ(DescriptionOf(Label("lblStatus")), "Testing Complete.");
    EXPECT_EQ(DescriptionOf(Label("TestTimeLbl")), "No test running");
    EXPECT_EQ(countdown, "10");
    EXPECT_EQ(bar, "2000 of 2000 kbps");  // 2.5 Mbit/s against a scale of 2000
    QAccessibleInterface* speedBar =
        QAccessible::queryAccessibleInterface(&Widget<QProgressBar>("UpSpeedBar"));
    ASSERT_NE(speedBar->valueInterface(), nullptr);
    EXPECT_EQ(speedBar->valueInterface()->maximumValue().toInt(), 2000);
    EXPECT_EQ(speedBar->text(QAccessible::Name).toStdString(), "Upstream speed bar");

    // Each result panel reads as one part: its title, its figures (with their latency,
    // where it was measured: HistoryWindowTest), and how to open its Details, which its
    // press action does once the reader's call has returned.
    QAccessibleInterface* panel =
        QAccessible::queryAccessibleInterface(&Widget<QGroupBox>("DownGroup"));
    EXPECT_EQ(panel->role(), QAccessible::Grouping);
    EXPECT_EQ(panel->text(QAccessible::Name).toStdString(), "Downstream Speed");
    EXPECT_EQ(panel->text(QAccessible::Description).toStdString(),
              "2.5 Mbits/sec, 312 KBytes/sec. Click or press Enter for the details of the last "
              "run");
    ASSERT_NE(panel->actionInterface(), nullptr);
    panel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    auto* details = window->findChild<QDialog*>(QStringLiteral("DetailsView"));
    EXPECT_TRUE(details == nullptr || !details->isVisible()) << "not inside the reader's call";
    QCoreApplication::processEvents();
    details = window->findChild<QDialog*>(QStringLiteral("DetailsView"));
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(Unnamed(*details), "");
    details->close();

    TfrmOptions dialog(settings, notifier, window.get());
    dialog.show();
    EXPECT_EQ(Unnamed(dialog), "");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(
                  dialog.findChild<QLineEdit*>(QStringLiteral("FTPPass")))
                  ->text(QAccessible::Name)
                  .toStdString(),
              "FTP Password");

    help::engine::HelpWindow help(help::engine::ChmFile::Open(QUINDLE_SHIPPED_CHM), window.get());
    help.ShowDefaultTopic();
    EXPECT_EQ(Unnamed(help), "");
}

// A click on a label of the dialog goes to its box, as the label names it.
TEST_F(AccessTest, EachConfigureLabelIsTheBuddyOfItsBox) {
    OpenWindow();
    TfrmOptions dialog(settings, notifier, window.get());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const std::pair<const char*, const char*> pairs[] = {
        {"Label1", "DownloadURL"}, {"Label2", "DownloadSize"},  {"Label3", "FTPHost"},
        {"Label4", "FTPPort"},     {"Label5", "FTPUser"},       {"Label6", "FTPPass"},
        {"Label7", "FTPDir"},      {"Label8", "MaxKbps"},       {"Label10", "MaxTestTime"},
        {"Label12", "UploadSize"}, {"Label14", "edtUploadURL"}, {"Label15", "edtConnections"}};
    for (const auto& [labelName, boxName] : pairs) {
        SCOPED_TRACE(labelName);
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(labelName));
        auto* box = dialog.findChild<QLineEdit*>(QString::fromLatin1(boxName));
        ASSERT_TRUE(label && box);
        EXPECT_EQ(label->buddy(), box);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}

TEST_F(AccessTest, TabReachesEveryButtonThePanelsAndTheFooterAndEnterOrSpacePressesThem) {
    WriteSettings("[Download]\nDoTest=1\n[Misc]\nSaveResults=0\n");
    ClosingDialog dialog;
    OpenActiveWindow();
    window->SetOptionsDialog(&dialog);
    EXPECT_EQ(Focused(), &ToolButton("StartBtn")) << "the window opens with Start in focus";

    // Focus shows: the button looks different once the keyboard has put focus on it.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), &ToolButton("ConfigBtn"));
    const QImage focused = ToolButton("ConfigBtn").grab().toImage();
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), &ToolButton("ViewLogBtn"));
    EXPECT_NE(ToolButton("ConfigBtn").grab().toImage(), focused);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), &ToolButton("HelpBtn"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), &Widget<QGroupBox>("DownGroup")) << "the result panel shown";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), &Label("CopyRightPanel"));
    EXPECT_TRUE(Label("CopyRightPanel").font().underline()) << "the footer shows its focus";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), &ToolButton("StartBtn")) << "round again";

    // Each activated with Enter and with Space.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        for (QWidget* control : {static_cast<QWidget*>(&ToolButton("ConfigBtn")),
                                 static_cast<QWidget*>(&ToolButton("ViewLogBtn")),
                                 static_cast<QWidget*>(&ToolButton("HelpBtn")),
                                 static_cast<QWidget*>(&Label("CopyRightPanel")),
                                 static_cast<QWidget*>(&ToolButton("StartBtn"))}) {
            QApplication::setActiveWindow(window.get());  // back from the dialog
            control->setFocus(Qt::TabFocusReason);
            Press(key);
            DeliverClicks();  // the event loop runs Start's and Configure's handlers
        }
    }
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(std::count(notifier.events.begin(), notifier.events.end(),
                         "box:information:The log file could not be found."),
              2);
    EXPECT_EQ(helpRequests->requests.size(), 2u);
    EXPECT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(Text("lblStatus"), "Testing Complete.") << "Start ran";
    EXPECT_EQ(Focused(), &ToolButton("StartBtn")) << "focus stays on Start after its run";
}

// The strongest contrast between the background (the first pixel) and any pixel of
// the region: that of the text's own colour where its strokes are solid.
double TextContrast(const QImage& image, const QRect& region) {
    const QColor background = image.pixelColor(region.topLeft());
    double best = 1;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), background));
        }
    }
    return best;
}

QPalette DarkFusionPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::LinkVisited, QColor(130, 100, 200));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    return dark;
}

QImage PageTop(help::engine::HelpWindow& help) {
    help.ShowDefaultTopic();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&help));
    return help.Browser().viewport()->grab().toImage();
}

TEST_F(AccessTest, TheFooterAndTheHelpHeadingsReadOnADarkPalette) {
    QApplication::setPalette(DarkFusionPalette());
    OpenWindow();
    QLabel& footer = Label("CopyRightPanel");
    const QImage footerImage = footer.grab().toImage();
    EXPECT_GE(TextContrast(footerImage, footerImage.rect()), 4.5);
    QTest::mouseMove(window.get(), QPoint(5, 60));
    window->update();
    const QImage dim = footer.grab().toImage();
    EXPECT_GE(TextContrast(dim, dim.rect()), 4.5) << "navy's counterpart too";

    help::engine::HelpWindow help(help::engine::ChmFile::Open(QUINDLE_SHIPPED_CHM), window.get());
    const QImage page = PageTop(help);
    // The page's heading, "Quindle Help", in the first lines of the page.
    EXPECT_GE(TextContrast(page, QRect(0, 0, page.width() / 2, 40)), 4.5);
}

TEST_F(AccessTest, ALightPaletteKeepsTheOriginalColours) {
    OpenWindow();
    EXPECT_EQ(Label("CopyRightPanel").palette().color(QPalette::WindowText), QColor(0, 0, 255));
    help::engine::HelpWindow help(help::engine::ChmFile::Open(QUINDLE_SHIPPED_CHM), window.get());
    const QImage page = PageTop(help);
    bool headingColour = false;
    for (int y = 0; y < 40 && !headingColour; ++y) {
        for (int x = 0; x < page.width() / 2 && !headingColour; ++x) {
            headingColour = page.pixelColor(x, y) == QColor(0x00, 0x30, 0x80);
        }
    }
    EXPECT_TRUE(headingColour) << "the heading keeps #003080";
}

}  // namespace
}  // namespace quindle::test
