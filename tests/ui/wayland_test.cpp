// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as a Wayland client (under weston): there a client can neither
// place its window nor learn where it is, so the position saved by a session on
// another platform must survive, and none is invented.

#include <QGuiApplication>
#include <QTest>

#include "tests/support/main_window_fixture.h"

namespace quindle::test {
namespace {

class WaylandWindowTest : public MainWindowTest {
  protected:
    // Opens the window on the compositor, runs a download to its end and closes.
    void RunOnceAndClose(const std::string& program) {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
        WriteSettings(program +
                      "[Download]\nDoTest=1\nDownloadFileURL=http://x/f\nDownloadFileSize=100000\n"
                      "[Misc]\nMaxTestTime=10\n");
        net.bodySize = 100000;
        net.chunk = 1000;
        PaceTransfers(100000, 0);
        OpenWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Click("StartBtn");
        EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
};

TEST_F(WaylandWindowTest, ASavedPositionStaysAsItWas) {
    RunOnceAndClose("[Program]\nXPos=123\nYPos=45\n");
    const std::string ini = ReadFile("quindle-under-test.ini");
    EXPECT_NE(ini.find("XPos=123"), std::string::npos) << ini;
    EXPECT_NE(ini.find("YPos=45"), std::string::npos) << ini;
}

TEST_F(WaylandWindowTest, NoPositionIsInventedWhereNoneWasSaved) {
    RunOnceAndClose("");
    const std::string ini = ReadFile("quindle-under-test.ini");
    EXPECT_EQ(ini.find("XPos"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("YPos"), std::string::npos) << ini;
}

}  // namespace
}  // namespace quindle::test
