// The windows as a window manager (openbox on a virtual display) shows them: the
// titles it reads, and where the help opens beside the Configure dialog.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QtTest/QTest>
#include <memory>

#include "help/engine/help_window.h"
#include "help/engine/html_help_commands.h"
#include "help/engine/html_help_engine.h"
#include "tests/ui_main/main_window_fixture.h"
#include "ui/adapters/qt_notifier.h"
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
    boxes.ShowMessage(BoxKind::Warning, "Unable to download entire file.");
    boxes.ShowMessage(BoxKind::Information, "The log file could not be found.");
    boxes.ShowMessage(BoxKind::Plain, "Unable to locate download file.");
    QtNotifier::SetBoxObserver(nullptr);
    EXPECT_EQ(boxTitles, (std::vector<std::string>{"Warning", "Information", "Quindle"}));

    auto help = std::make_unique<help::engine::HelpWindow>(
        help::engine::ChmFile::Open(QUINDLE_SHIPPED_CHM), window.get());
    help->ShowDefaultTopic();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(help.get()));
    EXPECT_EQ(WindowManagerTitle(*help), "Quindle Help");
}

}  // namespace
}  // namespace quindle::test
