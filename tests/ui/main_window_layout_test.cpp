// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How the settings shape the main window, where it opens, and that its texts fit.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>

#include "adapters/qt_core/translated_text.h"
#include "tests/support/main_window_fixture.h"
#include "ui/options/tfrm_options.h"

namespace quindle::test {
namespace {

using MainWindowLayoutTest = MainWindowTest;

struct LayoutCase {
    const char* name;
    const char* ini;  // nullptr: no settings file
    bool downShown, upShown;
    int upTop;  // -1: hidden, where it stands does not matter
    int clientHeight;
    bool startEnabled;
};

const LayoutCase kLayouts[] = {
    {"NoSettingsFile", nullptr, false, false, 97, 203, false},
    {"BothTests", "[Download]\nDoTest=1\n[Upload]\nDoTest=1\n", true, true, 187, 293, true},
    {"UpstreamOnly", "[Upload]\nDoTest=1\n", false, true, 97, 203, true},
    {"DownstreamOnly", "[Download]\nDoTest=1\n", true, false, -1, 203, true},
};

TEST_F(MainWindowLayoutTest, TheTestsSwitchedOnShapeTheWindow) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        std::remove(settings.Path().c_str());
        if (c.ini) {
            WriteSettings(c.ini);
        }
        OpenWindow();
        EXPECT_EQ(!Widget<QGroupBox>("DownGroup").isHidden(), c.downShown);
        EXPECT_EQ(!Widget<QGroupBox>("UpGroup").isHidden(), c.upShown);
        if (c.upTop >= 0) {
            EXPECT_EQ(Widget<QGroupBox>("UpGroup").y(), c.upTop);
        }
        EXPECT_EQ(window->height(), c.clientHeight);
        EXPECT_EQ(window->width(), 219);
        EXPECT_EQ(Widget<QLabel>("CopyRightPanel").geometry().bottom() + 1, c.clientHeight);
        EXPECT_EQ(Widget<QAction>("StartBtn").isEnabled(), c.startEnabled);
        EXPECT_EQ(Text("TestTimeLbl"), "");
    }
}

// A scale too wide for its label is shortened there; the exact figure stays at hand.
TEST_F(MainWindowLayoutTest, BothSpeedBarsTakeTheirScaleFromMaxKbps) {
    struct Case {
        const char* value;
        int barMaximum;
        const char* label;
        const char* toolTip;
    };
    for (const Case& c : {Case{"2000", 2000, "2000", ""}, Case{"0", 1, "0", ""},
                          Case{"10000000", 10000000, "10 G", "10000000 kbps"}}) {
        SCOPED_TRACE(c.value);
        WriteSettings(std::string("[Misc]\nMaxKbps=") + c.value + "\n[Upload]\nDoTest=1\n");
        OpenWindow();
        for (const char* bar : {"DownSpeedBar", "UpSpeedBar"}) {
            EXPECT_EQ(Widget<QProgressBar>(bar).maximum(), c.barMaximum) << bar;
            EXPECT_EQ(Widget<QProgressBar>(bar).value(), 0) << bar;
        }
        for (const char* scale : {"DownMaxLbl", "UpMaxLbl"}) {
            EXPECT_EQ(Text(scale), c.label) << scale;
            EXPECT_EQ(Label(scale).toolTip().toStdString(), c.toolTip) << scale;
        }
    }
}

// The frame is not known before the window is first shown, so centred is within
// the frame's width of the middle of the screen.
bool IsCentred(const QWidget& window) {
    const QPoint offset =
        window.geometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    return std::abs(offset.x()) <= 4 && std::abs(offset.y()) <= 4;
}

TEST_F(MainWindowLayoutTest, ASavedPositionIsUsedWhenItIsOnAScreen) {
    struct Case {
        const char* position;
        bool kept;
        QPoint at;
    };
    const Case cases[] = {
        {"", false, {}},
        {"XPos=120\nYPos=80\n", true, {120, 80}},
        {"XPos=5000\nYPos=4000\n", false, {}},  // a screen since removed
        {"XPos=-3000\nYPos=100\n", false, {}},
        {"XPos=100\nYPos=-500\n", false, {}},  // title bar above the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        WriteSettings(std::string("[Upload]\nDoTest=1\n[Program]\n") + c.position);
        OpenWindow();
        if (c.kept) {
            EXPECT_EQ(window->pos(), c.at);
        } else {
            EXPECT_TRUE(IsCentred(*window)) << window->x() << "," << window->y();
        }
    }
}

TEST_F(MainWindowLayoutTest, ClosingSavesThePositionTheNextStartOpensAt) {
    WriteSettings("[Download]\nDoTest=1\n");
    OpenWindow().move(140, 90);
    EXPECT_TRUE(window->close());
    const std::string ini = ReadFile("quindle-under-test.ini");
    EXPECT_NE(ini.find("XPos=140"), std::string::npos) << ini;
    EXPECT_NE(ini.find("YPos=90"), std::string::npos) << ini;

    OpenWindow();
    EXPECT_EQ(window->pos(), QPoint(140, 90));
}

// Runs the options dialog as a user would: flips the named check box, then OK or Cancel.
void AnswerDialog(TfrmOptions& dialog, const char* checkBox, const char* button) {
    QTimer::singleShot(0, &dialog, [&dialog, checkBox, button] {
        dialog.findChild<QCheckBox*>(QString::fromLatin1(checkBox))->click();
        dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
}

TEST_F(MainWindowLayoutTest, ConfirmingTheDialogReshapesTheWindowWhereItStands) {
    WriteSettings("[Upload]\nDoTest=1\n[Program]\nXPos=100\nYPos=50\n");
    OpenWindow();
    TfrmOptions dialog(settings, notifier, window.get());
    window->SetOptionsDialog(&dialog);
    window->move(300, 200);

    AnswerDialog(dialog, "chkDownload", "OKBtn");
    Click("ConfigBtn");
    EXPECT_EQ(Widget<QGroupBox>("UpGroup").y(), 187);
    EXPECT_EQ(window->height(), 293);
    EXPECT_FALSE(Widget<QGroupBox>("DownGroup").isHidden());
    EXPECT_EQ(window->pos(), QPoint(300, 200));

    // Clearing both tests hides both panels and disables Start.
    AnswerDialog(dialog, "chkDownload", "OKBtn");
    Click("ConfigBtn");
    AnswerDialog(dialog, "chkUpload", "OKBtn");
    Click("ConfigBtn");
    EXPECT_TRUE(Widget<QGroupBox>("DownGroup").isHidden());
    EXPECT_TRUE(Widget<QGroupBox>("UpGroup").isHidden());
    EXPECT_FALSE(Widget<QAction>("StartBtn").isEnabled());
}

TEST_F(MainWindowLayoutTest, CancellingTheDialogLeavesTheWindowAsItWas) {
    WriteSettings("[Upload]\nDoTest=1\n");
    OpenWindow();
    TfrmOptions dialog(settings, notifier, window.get());
    window->SetOptionsDialog(&dialog);

    AnswerDialog(dialog, "chkDownload", "CancelBtn");
    Click("ConfigBtn");
    EXPECT_TRUE(Widget<QGroupBox>("DownGroup").isHidden());
    EXPECT_EQ(Widget<QGroupBox>("UpGroup").y(), 97);
    EXPECT_EQ(window->height(), 203);
}

const std::string kHint = "Click Configure to choose a server.";

// The hint is wider than any text of a run: it must still fit the status line whole.
void ExpectHintShownWhole(const QLabel& status) {
    EXPECT_EQ(status.text().toStdString(), kHint);
    EXPECT_LE(status.fontMetrics().horizontalAdvance(status.text()), status.contentsRect().width());
    EXPECT_LE(status.fontMetrics().height(), status.height() + 1);
}

// With no test that can run, the idle status line says where to begin; one switched on
// without what it needs counts as none. Once a test can run, the line is blank: a
// download with an address and no size can (its size is asked of the server).
TEST_F(MainWindowLayoutTest, TheStatusLineSaysWhereToBeginWhileNoTestCanRun) {
    sizeLookup = [](const std::string&, std::chrono::milliseconds, std::stop_token) {
        return std::optional<uint64_t>();
    };
    const struct {
        const char* name;
        const char* ini;  // nullptr: no settings file
        bool hint;
    } cases[] = {
        {"NoSettingsFile", nullptr, true},
        {"BothOnNeitherConfigured", "[Download]\nDoTest=1\n[Upload]\nDoTest=1\n", true},
        {"DownloadConfiguredButOff",
         "[Download]\nDownloadFileURL=http://x/f\nDownloadFileSize=1000\n", true},
        {"DownloadWithoutSize", "[Download]\nDoTest=1\nDownloadFileURL=http://x/f\n", false},
        {"FtpWithoutPassword", "[Upload]\nDoTest=1\nFTPHost=ftp.test\nFTPPort=21\nFTPUser=u\n",
         true},
        {"Download", "[Download]\nDoTest=1\nDownloadFileURL=http://x/f\nDownloadFileSize=1000\n",
         false},
        {"UploadToFtp", "[Upload]\nDoTest=1\nFTPHost=ftp.test\nFTPPort=21\nFTPUser=u\nFTPPass=p\n",
         false},
        {"UploadURL", "[Upload]\nDoTest=1\nUploadURL=http://127.0.0.1:8642/upload\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(settings.Path().c_str());
        if (c.ini) {
            WriteSettings(c.ini);
        }
        OpenWindow();
        if (c.hint) {
            ExpectHintShownWhole(Label("lblStatus"));
        } else {
            EXPECT_EQ(Text("lblStatus"), "");
        }
    }
}

// Where the panels would stand, a first start says how to get a far end: the text whole
// in its place, gone once a panel or a test that can run is there.
TEST_F(MainWindowLayoutTest, AFirstStartSaysHowToMeasureBetweenTwoMachines) {
    const struct {
        const char* ini;  // nullptr: no settings file
        bool shown;
    } cases[] = {
        {nullptr, true},
        {"[Download]\nDoTest=1\n", false},
        {"[Upload]\nUploadURL=http://127.0.0.1:8642/upload\nDoTest=1\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "none");
        std::remove(settings.Path().c_str());
        if (c.ini) {
            WriteSettings(c.ini);
        }
        OpenWindow();
        const QLabel& steps = Label("lblFirstSteps");
        EXPECT_EQ(steps.isVisible(), c.shown);
        EXPECT_TRUE(steps.text().contains(QStringLiteral("quindle --serve")));
        EXPECT_LE(steps.heightForWidth(steps.width()), steps.height());
        EXPECT_LE(steps.geometry().bottom(), Widget<QLabel>("CopyRightPanel").y());
    }
}

// Confirming the dialog shows or clears the hint by the new settings; the text a run
// left stands while a test can still run.
TEST_F(MainWindowLayoutTest, TheHintFollowsTheConfirmedSettingsAndARunsTextStands) {
    WriteSettings("[Download]\nDownloadFileURL=http://x/f\nDownloadFileSize=1000\n");
    net.bodySize = 1000;
    PaceTransfers(100000, 0);
    OpenWindow();
    TfrmOptions dialog(settings, notifier, window.get());
    window->SetOptionsDialog(&dialog);
    QLabel& status = Label("lblStatus");
    ExpectHintShownWhole(status);

    AnswerDialog(dialog, "chkDownload", "OKBtn");
    Click("ConfigBtn");
    EXPECT_EQ(Text("lblStatus"), "");
    EXPECT_FALSE(status.testAttribute(Qt::WA_SetFont)) << "the window's font again";

    Click("StartBtn");
    EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
    AnswerDialog(dialog, "chkSaveResults", "OKBtn");
    Click("ConfigBtn");
    EXPECT_EQ(Text("lblStatus"), "Testing Complete.");

    AnswerDialog(dialog, "chkDownload", "OKBtn");
    Click("ConfigBtn");
    ExpectHintShownWhole(status);
    AnswerDialog(dialog, "chkDownload", "CancelBtn");
    Click("ConfigBtn");
    ExpectHintShownWhole(status);
}

// A run started with nothing it can do ends as any run does, in the window's own font.
TEST_F(MainWindowLayoutTest, ARunTakesTheStatusLineFromTheHint) {
    WriteSettings("[Download]\nDoTest=1\n");
    OpenWindow();
    ExpectHintShownWhole(Label("lblStatus"));
    Click("StartBtn");
    EXPECT_EQ(Text("lblStatus"), "Testing Complete.");
    EXPECT_FALSE(Label("lblStatus").testAttribute(Qt::WA_SetFont));
}

// The platform's sans is wider than the font the window was designed for: the widest
// text each control can get must fit (rates up to 100 Gbit/s, as loopback reaches
// tens), and all four toolbar buttons must show.
TEST_F(MainWindowLayoutTest, EveryTextFitsItsControl) {
    WriteSettings("[Download]\nDoTest=1\n[Upload]\nDoTest=1\n");
    OpenWindow();
    struct Case {
        const char* label;
        const char* widest;
    };
    const Case cases[] = {
        {"lblStatus", "Testing downstream speed..."},
        {"TestTimeLbl", "99"},
        {"lblKbpsDown", "99999.99 Mbits/sec"},
        {"lblKBsDown", "9999999 KBytes/sec"},
        {"lblKbpsUp", "99999.99 Mbits/sec"},
        {"lblKBsUp", "9999999 KBytes/sec"},
        {"DownMaxLbl", "9999"},
        {"UpMaxLbl", "9999"},
        {"Label1", "0"},
        {"Label3", "kbps"},
        {"CopyRightPanel", ""},
    };
    for (const Case& c : cases) {
        QLabel& label = Label(c.label);
        const QString text = *c.widest ? QString::fromLatin1(c.widest) : label.text();
        EXPECT_LE(label.fontMetrics().horizontalAdvance(text), label.width()) << c.label;
        EXPECT_LE(label.fontMetrics().height(), label.height() + 1) << c.label;
    }
    // Every status of a run, in the language the window shows it in.
    QLabel& status = Label("lblStatus");
    for (const QString& text :
         {Translated(std::string("Testing downstream speed...")),
          Translated(std::string("Testing upstream speed...")),
          Translated(std::string("Testing Complete.")),
          QCoreApplication::translate("quindle::TfrmMain", "Test cancelled.")}) {
        EXPECT_LE(status.fontMetrics().horizontalAdvance(text), status.width())
            << text.toStdString();
    }

    const QRect toolbar = Widget<QToolBar>("TBToolbar1").rect();
    for (const char* action : {"StartBtn", "ConfigBtn", "ViewLogBtn", "HelpBtn"}) {
        QAbstractButton& button = ToolButton(action);
        EXPECT_TRUE(button.isVisible()) << action;
        EXPECT_TRUE(toolbar.contains(button.geometry())) << action;
        EXPECT_LE(button.fontMetrics().horizontalAdvance(button.text()), button.width()) << action;
    }
    // The caption the button has during a run fits the width it was given for Start.
    QAbstractButton& start = ToolButton("StartBtn");
    const QString stop = QCoreApplication::translate("quindle::TfrmMain", "Stop Test");
    EXPECT_LE(start.fontMetrics().horizontalAdvance(stop), start.width()) << stop.toStdString();
}

TEST_F(MainWindowLayoutTest, TheFooterOpensTheHomeAddressAndLightsUpUnderTheMouse) {
    OpenWindow();
    QLabel& footer = Label("CopyRightPanel");
    const auto colour = [&] { return footer.palette().color(QPalette::WindowText); };

    QMouseEvent overWindow(QEvent::MouseMove, QPointF(5, 50), QPointF(5, 50), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &overWindow);
    EXPECT_EQ(colour(), QColor(0, 0, 128));
    QMouseEvent overFooter(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&footer, &overFooter);
    EXPECT_EQ(colour(), QColor(0, 0, 255));

    QTest::mouseClick(&footer, Qt::LeftButton);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].verb, "open");
    EXPECT_EQ(shell.calls[0].file, kHomeAddress);
    EXPECT_EQ(shell.calls[0].showCommand, 0);
    EXPECT_TRUE(notifier.events.empty());
}

}  // namespace
}  // namespace quindle::test
