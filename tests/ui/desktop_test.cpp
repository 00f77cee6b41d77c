// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows as a window manager (openbox on a virtual display) shows them: the
// titles it reads, and where the help opens beside the Configure dialog.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QtTest/QTest>
#include <memory>

#include "adapters/qt_widgets/qt_notifier.h"
#include "help/engine/help_window.h"
#include "help/engine/html_help_commands.h"
#include "help/engine/html_help_engine.h"
#include "tests/support/main_window_fixture.h"
#include "ui/options/tfrm_options.h"
#include "ui/quindle_application.h"

namespace quindle::test {
namespace {

class ApplicationEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override { application_ = std::make_unique<QuindleApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

  private:
    int argc_ = 1;
    char name_[18] = "ui_desktop_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QuindleApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// The title the window manager reads from the window (_NET_WM_NAME).
std::string WindowManagerTitle(const QWidget& window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("-notype"),
                 QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(5000)) {
        return "(xprop did not answer)";
    }
    // _NET_WM_NAME = "Configure"
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype open = line.indexOf(QLatin1Char('"'));
    return open < 0 ? line.toStdString() : line.mid(open + 1).chopped(1).toStdString();
}

void ShowAndWait(QWidget& window) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}

using DesktopTest = MainWindowTest;

TEST_F(DesktopTest, TheWindowManagerShowsEachCaptionAsItIs) {
    OpenWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(WindowManagerTitle(*window), "Quindle");

    TfrmOptions dialog(settings, notifier, window.get());
    ShowAndWait(dialog);
    EXPECT_EQ(WindowManagerTitle(dialog), "Configure");
    dialog.hide();

    QtNotifier boxes;
    std::vector<std::string> boxTitles;
    QtNotifier::SetBoxObserver([&](QMessageBox& box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        boxTitles.push_back(WindowManagerTitle(box));
    });
    boxes.ShowMessage(BoxKind::Warning, {"Unable to download entire file.", {}}, {});
    boxes.ShowMessage(BoxKind::Information, {"The log file could not be found.", {}}, {});
    boxes.ShowMessage(BoxKind::Plain, {"Unable to locate download file.", {}},
                      {"Nothing accepted the connection at %1 port %2.", {"127.0.0.1", "1"}});
    QtNotifier::SetBoxObserver(nullptr);
    EXPECT_EQ(boxTitles, (std::vector<std::string>{"Warning", "Information", "Quindle"}));

    auto help = std::make_unique<help::engine::HelpWindow>(
        help::engine::ChmFile::Open(QUINDLE_SHIPPED_CHM), window.get());
    help->ShowDefaultTopic();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(help.get()));
    EXPECT_EQ(WindowManagerTitle(*help), "Quindle Help");
    // Beside the main window in the middle of the screen, not over it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !help->frameGeometry().intersects(window->frameGeometry()); }, 3000))
        << "help at " << help->frameGeometry().x() << "+" << help->frameGeometry().width()
        << ", window at " << window->frameGeometry().x();
}

QRect GlobalRect(const QWidget& widget) {
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Help asked for from Configure stands beside the dialog (which moves aside when the
// screen has room for both), so that every box and button stays in sight; Esc closes it.
TEST_F(DesktopTest, HelpFromConfigureLeavesTheDialogInSightAndEscClosesIt) {
    OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    TfrmOptions dialog(settings, notifier, window.get());
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    const auto handle = help::engine::HtmlHelp(reinterpret_cast<uintptr_t>(window.get()),
                                               QUINDLE_SHIPPED_CHM, help::kHelpContext, 1000);
    auto* help = reinterpret_cast<help::engine::HelpWindow*>(handle);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // The window manager frames and places both in its own time (on a loaded machine
    // too): wait until both stand on the screen.
    const QRect screen = help->screen()->availableGeometry();
    const bool placed = QTest::qWaitFor(
        [&] {
            return screen.contains(help->frameGeometry()) &&
                   screen.contains(dialog.frameGeometry());
        },
        5000);
    EXPECT_TRUE(placed) << "the help and the dialog both stand on the screen";
    QTest::qWait(100);
    const QRect helpFrame = help->frameGeometry();
    int controls = 0;
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        // The dialog's own controls (the help window is a child of the dialog too).
        const bool ours = control->window() == &dialog && !control->objectName().isEmpty() &&
                          !control->objectName().startsWith(QLatin1String("qt_"));
        if (ours && (qobject_cast<const QLineEdit*>(control) ||
                     qobject_cast<const QAbstractButton*>(control) ||
                     qobject_cast<const QComboBox*>(control))) {
            ++controls;
            EXPECT_FALSE(GlobalRect(*control).intersects(helpFrame))
                << control->objectName().toStdString() << " of the dialog at "
                << dialog.frameGeometry().x() << "+" << dialog.frameGeometry().width()
                << ", help at " << helpFrame.x() << "+" << helpFrame.width();
        }
    }
    EXPECT_EQ(controls, 22);  // fourteen boxes, five check boxes, a list, two buttons

    help->activateWindow();
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(dialog.isVisible()) << "Esc in the help closes the help only";
    dialog.reject();
    help::engine::HtmlHelp(0, nullptr, help::kCloseAll, 0);
}

}  // namespace
}  // namespace quindle::test
