// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The History window and the way to it from the main window: a week of runs made by
// the window itself on a clock the test moves, a damaged and a huge history file, the
// export, and the context menu, the shortcuts and the click on a result panel.

#include "ui/views/history_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QValueAxis>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "tests/support/main_window_fixture.h"
#include "tests/ui/text_fit.h"
#include "ui/views/details_view.h"
#include "ui/views/run_views.h"

namespace quindle::test {
namespace {

// 2026-12-19 00:00 UTC: the week's first day.
constexpr int64_t kWeekStart = 1797638400;
constexpr int kRunsPerDay = 4;
// The hours of a day's runs, and the download's rate at each (bytes per second): the
// evening's is the slowest, as a shared line's is.
constexpr int kHours[kRunsPerDay] = {6, 12, 18, 23};
constexpr uint64_t kRates[kRunsPerDay] = {1500000, 1000000, 500000, 750000};

class HistoryWindowTest : public MainWindowTest {
  protected:
    void SetUp() override {
        WriteSettings(
            "[Download]\nDoTest=1\nDownloadFileURL=http://x/f\nDownloadFileSize=300000\n"
            "[Upload]\nDoTest=1\nFTPHost=ftp.test\nFTPUser=u\nFTPPass=p\n[Misc]\n");
        WriteProgramFile(50000);
        net.bodySize = 300000;
        net.chunk = 3000;
        net.probeRoundTripMs = 12.0;
        // The probes at rest go out 50 ms apart: the clock moves while they wait (the
        // transfers move it by their pace).
        net.onAwait = [this] {
            if (atRest) {
                AdvanceClock(50);
            }
        };
        OpenWindow();
        window->activateWindow();  // its shortcuts work in the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Every day of the week, kRunsPerDay runs at their hours and rates; varied: each
    // day a little apart from the others, and the latency rising through the day.
    void RunAWeek(bool varied = false) {
        constexpr double kDays[7] = {1.0, 0.93, 1.06, 0.88, 1.1, 1.02, 0.96};
        for (int day = 0; day < 7; ++day) {
            for (int slot = 0; slot < kRunsPerDay; ++slot) {
                wallSeconds = kWeekStart + day * 86400 + kHours[slot] * 3600;
                const double factor = varied ? kDays[(day + slot) % 7] : 1.0;
                if (varied) {
                    net.probeRoundTripMs = 12.0 + 9.0 * slot * factor;
                }
                Pace(static_cast<uint64_t>(double(kRates[slot]) * factor),
                     static_cast<uint64_t>(100000 * factor));
                Click("StartBtn");
                ASSERT_TRUE(IsIdle());
                ASSERT_TRUE(notifier.events.empty()) << notifier.events.back();
            }
        }
        wallSeconds = kWeekStart + 7 * 86400;  // the next midnight
    }

    // The transfers at these rates, after the probes at rest.
    void Pace(uint64_t downBytesPerSecond, uint64_t upBytesPerSecond) {
        atRest = true;
        net.bytesWritten = 0;  // the pace counts this run's bytes
        PaceTransfers(downBytesPerSecond, upBytesPerSecond, true);
        net.onTransfer = [this, paced = net.onTransfer] {
            atRest = false;
            paced();
        };
    }

    HistoryWindow& OpenHistory() {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier);
        auto* history = window->findChild<HistoryWindow*>();
        if (history == nullptr) {
            ADD_FAILURE() << "Ctrl+H opened no History";
            throw std::runtime_error("no history");
        }
        EXPECT_TRUE(QTest::qWaitFor([history] { return !history->Loading(); }, 10000));
        QCoreApplication::processEvents();
        return *history;
    }

    template <typename T>
    static T& Child(QWidget& parent, const char* name) {
        auto* child = parent.findChild<T*>(QString::fromLatin1(name));
        if (child == nullptr) {
            ADD_FAILURE() << "no " << name;
            throw std::runtime_error(name);
        }
        return *child;
    }

    bool atRest = true;

    static QString Summary(HistoryWindow& history) {
        return Child<QLabel>(history, "summaryLabel").text();
    }
};

TEST_F(HistoryWindowTest, AWeekOfRunsShowsByRangeWithItsMedianAndSpread) {
    RunAWeek();
    HistoryWindow& history = OpenHistory();
    auto& range = Child<QComboBox>(history, "rangeComboBox");
    auto& table = Child<QTableView>(history, "runsTableView");

    EXPECT_EQ(range.currentText(), QStringLiteral("Last week"));
    EXPECT_EQ(table.model()->rowCount(), 7 * kRunsPerDay);
    // The newest first; its figures as the window showed them.
    EXPECT_EQ(table.model()->index(0, 1).data().toString(), QStringLiteral("6 Mbits/sec"));
    EXPECT_EQ(table.model()->index(0, 3).data().toString(), QStringLiteral("12.0 ms"));
    // Seven runs at each of 12 000, 8 000, 4 000 and 6 000 kbit/s.
    EXPECT_TRUE(Summary(history).contains(
        QStringLiteral("Download: median 7 Mbits/sec, 80 % of runs between 4 Mbits/sec and "
                       "12 Mbits/sec (28 runs).")))
        << Summary(history).toStdString();
    EXPECT_TRUE(Summary(history).contains(QStringLiteral("Upload: median 800 Kbits/sec")))
        << Summary(history).toStdString();

    auto& rates = *Child<QChartView>(history, "rateChartView").chart();
    ASSERT_EQ(rates.series().size(), 2);  // one target each way
    EXPECT_EQ(qobject_cast<QLineSeries*>(rates.series()[0])->count(), 7 * kRunsPerDay);

    range.setCurrentIndex(0);  // the last day
    EXPECT_EQ(table.model()->rowCount(), kRunsPerDay);
    range.setCurrentIndex(3);
    EXPECT_EQ(table.model()->rowCount(), 7 * kRunsPerDay);

    auto& target = Child<QComboBox>(history, "targetComboBox");
    ASSERT_EQ(target.count(), 3);  // all, the download's, the upload's
    EXPECT_EQ(target.itemText(1), QStringLiteral("http://x/f"));
    target.setCurrentIndex(1);
    EXPECT_EQ(rates.series().size(), 1);
    EXPECT_FALSE(Summary(history).contains(QStringLiteral("Upload")));

    // A run made while the History is open shows in it when it ends.
    Pace(kRates[0], 100000);
    Click("StartBtn");
    ASSERT_TRUE(QTest::qWaitFor([&history] { return !history.Loading(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(table.model()->rowCount(), 7 * kRunsPerDay + 1);
}

// An empty History says so rather than draw axes of nothing; one run reads as one run,
// and a latency under a millisecond is labelled with the decimals it needs.
TEST_F(HistoryWindowTest, NoRunOrOneRunReadsAsWhatItIs) {
    {
        HistoryWindow& empty = OpenHistory();
        for (const char* name : {"rateChartView", "latencyChartView"}) {
            const QChart& chart = *Child<QChartView>(empty, name).chart();
            EXPECT_TRUE(chart.axes().isEmpty()) << name;
            EXPECT_EQ(chart.title(), QStringLiteral("No run has been recorded yet.")) << name;
        }
        empty.close();
    }
    net.probeRoundTripMs = 0.3;
    wallSeconds = kWeekStart;
    Pace(kRates[0], 100000);
    Click("StartBtn");
    ASSERT_TRUE(IsIdle());
    HistoryWindow& history = OpenHistory();
    EXPECT_TRUE(Summary(history).contains(QStringLiteral("Download: 12 Mbits/sec (1 run).")))
        << Summary(history).toStdString();
    EXPECT_FALSE(Summary(history).contains(QStringLiteral("between")));
    const QChart& latency = *Child<QChartView>(history, "latencyChartView").chart();
    EXPECT_TRUE(latency.title().isEmpty());
    const auto axes = latency.axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    const auto& axis = *qobject_cast<QValueAxis*>(axes[0]);
    EXPECT_LT(axis.max(), 1.0);
    EXPECT_NE(axis.labelFormat(), QStringLiteral("%.0f")) << "sub-millisecond ticks all read 0";
}

TEST_F(HistoryWindowTest, TheKeyboardAloneOpensARunsDetails) {
    RunAWeek();
    HistoryWindow& history = OpenHistory();
    auto& table = Child<QTableView>(history, "runsTableView");
    // Alt+L turns to the list of runs, and Tab from the range box reaches it; Down and
    // Enter open the second run.
    Child<QComboBox>(history, "rangeComboBox").setFocus();
    QTest::keyClick(&history, Qt::Key_L, Qt::AltModifier);
    for (int i = 0; i < 8 && !table.hasFocus(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_TRUE(table.hasFocus());
    QTest::keyClick(&table, Qt::Key_Home);
    QTest::keyClick(&table, Qt::Key_Down);
    QTest::keyClick(&table, Qt::Key_Return);
    auto* details = window->findChild<DetailsView*>();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    // It shows that run whole, samples and all, read back from the file.
    EXPECT_TRUE(details->windowTitle().contains(QStringLiteral("Details")));
    QTest::keyClick(&history, Qt::Key_Escape);
    EXPECT_FALSE(history.isVisible());
}

TEST_F(HistoryWindowTest, DamagedOrHugeFilesNeverHoldTheWindow) {
    RunAWeek();
    {
        std::ofstream file(File("history.jsonl"), std::ios::app | std::ios::binary);
        file << "not json\n{\"time\":\n" << std::string(3, '\0') << "\n[1,2]\n";
    }
    HistoryWindow& history = OpenHistory();
    EXPECT_EQ(Child<QTableView>(history, "runsTableView").model()->rowCount(), 7 * kRunsPerDay);
    EXPECT_TRUE(Child<QLabel>(history, "statusLabel").text().contains(QStringLiteral("4 damaged")));
    history.close();

    // 170 MiB on one line, no newline anywhere: larger than what is read.
    {
        std::ofstream file(File("history.jsonl"), std::ios::trunc | std::ios::binary);
        const std::string mebibyte(1u << 20, 'x');
        for (int i = 0; i < 170; ++i) {
            file << mebibyte;
        }
    }
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);
    HistoryWindow& huge = OpenHistory();
    EXPECT_GT(ticks, 0) << "the window's events waited for the read";
    EXPECT_EQ(Child<QTableView>(huge, "runsTableView").model()->rowCount(), 0);
    EXPECT_TRUE(Child<QLabel>(huge, "statusLabel").text().contains(QStringLiteral("large")));
    // The main window still runs.
    Pace(kRates[0], 100000);
    Click("StartBtn");
    EXPECT_TRUE(IsIdle());
}

// Run again at each scale on a 1280x900 screen (the "Fit" in the name), at the
// desktop's font and a larger one: on the screen, beside the main window where the
// screen has room for both, no text cut, and the list of runs as tall as the window
// lets it be.
TEST_F(HistoryWindowTest, FitsTheScreenWithNothingCutOff) {
    RunAWeek();
    const QFont desktop = QApplication::font();
    QFont larger = desktop;
    larger.setPointSizeF(desktop.pointSizeF() * 1.5);
    // The larger font where the screen is not scaled as well: at twice the scale a
    // 1280x900 desktop holds 640x450 pixels, too few for both.
    std::vector<QFont> fonts = {desktop};
    if (window->devicePixelRatioF() == 1) {
        fonts.push_back(larger);
    }
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.pointSizeF());
        QApplication::setFont(font);
        OpenWindow();  // its views made anew in that font
        HistoryWindow& history = OpenHistory();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
        QTest::qWait(50);  // the charts lay themselves out from the event loop
        const QRect room = history.screen()->availableGeometry();
        const QRect frame = history.frameGeometry();
        EXPECT_TRUE(room.contains(frame)) << frame.width() << "x" << frame.height();
        EXPECT_LE(frame.width(), 800);
        const QRect owner = window->frameGeometry();
        if (std::max(owner.left() - room.left(), room.right() - owner.right()) > frame.width()) {
            EXPECT_FALSE(frame.intersects(owner)) << frame.x() << "+" << frame.width();
        }
        for (const std::string& fault : ClippedTexts(history)) {
            ADD_FAILURE() << fault;
        }
        // Each of its keys (Range, Target, Export, the pages) reaches one control.
        EXPECT_EQ(ClashingAccelerators(history), std::vector<std::string>());
        auto& pages = Child<QTabWidget>(history, "viewsTabWidget");
        for (const char* chart : {"rateChartView", "latencyChartView"}) {
            pages.setCurrentWidget(&Child<QChartView>(history, chart));
            QTest::qWait(50);
            EXPECT_EQ(CutChartTexts(Child<QChartView>(history, chart)), "");
        }
        auto& table = Child<QTableView>(history, "runsTableView");
        pages.setCurrentWidget(&table);
        QApplication::processEvents();
        EXPECT_GE(table.height(), history.height() / 2) << "the list of runs fills the window";
        pages.setCurrentIndex(0);
        history.close();
    }
    QApplication::setFont(desktop);
}

TEST_F(HistoryWindowTest, ExportsTheRangeOrSaysWhyNot) {
    RunAWeek();
    HistoryWindow& history = OpenHistory();
    Child<QComboBox>(history, "rangeComboBox").setCurrentIndex(0);
    const std::string csv = File("day.csv");
    ASSERT_TRUE(history.ExportTo(csv));
    const std::string text = ReadFile("day.csv");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + kRunsPerDay);
    EXPECT_TRUE(text.starts_with("time,")) << text.substr(0, 80);

    EXPECT_FALSE(history.ExportTo(File("no-such-folder/day.csv")));
    ASSERT_EQ(notifier.events.size(), 2u);
    EXPECT_TRUE(notifier.events[1].starts_with("box:warning:The history could not be exported"))
        << notifier.events[1];
}

TEST_F(HistoryWindowTest, TheMenusShortcutsAndPanelsOpenTheViews) {
    // Before any run there is nothing to show, and the user is told.
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(notifier.events.size(), 2u);
    EXPECT_TRUE(notifier.events[1].starts_with("box:information:No run")) << notifier.events[1];

    Pace(kRates[0], 100000);
    Click("StartBtn");
    // A screen reader hears a panel's figures with the latency measured with them.
    const QString latency = Widget<QLabel>("lblKbpsUp").toolTip();
    EXPECT_FALSE(latency.isEmpty());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&Widget<QGroupBox>("UpGroup"))
                    ->text(QAccessible::Description)
                    .contains(QStringLiteral("KBytes/sec. ") + latency));
    // A click on the upload's panel opens the Details on the upload.
    auto& upPanel = Widget<QGroupBox>("UpGroup");
    QTest::mouseClick(&upPanel, Qt::LeftButton, {}, upPanel.rect().center());
    auto* details = window->findChild<DetailsView*>();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    details->close();

    // From the keyboard: a panel in focus opens its direction with Enter or Space, and
    // the Details' History button leads on to every run.
    auto& directions = Child<QTabWidget>(*details, "directionTabWidget");
    for (const auto& [panel, key, tab] :
         {std::tuple{"UpGroup", Qt::Key_Return, 1}, std::tuple{"DownGroup", Qt::Key_Space, 0},
          std::tuple{"UpGroup", Qt::Key_Space, 1}}) {
        SCOPED_TRACE(panel);
        details->close();
        window->activateWindow();
        Widget<QGroupBox>(panel).setFocus(Qt::TabFocusReason);
        QTest::keyClick(&Widget<QGroupBox>(panel), key);
        EXPECT_TRUE(details->isVisible());
        EXPECT_EQ(directions.currentIndex(), tab);
        QTest::qWait(50);  // the chart lays itself out from the event loop
        // Beside the main window, narrower, but with its legend whole.
        EXPECT_EQ(CutChartTexts(Child<QChartView>(
                      *details, tab == 1 ? "uploadChartView" : "downloadChartView")),
                  "");
    }
    Child<QPushButton>(*details, "historyButton").click();
    auto* history = window->findChild<HistoryWindow*>();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    history->close();
    details->close();

    // The window's context menu lists both views with their shortcuts.
    QStringList entries;
    QTimer::singleShot(0, [&entries] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                entries << action->text() + QLatin1Char('|') + action->shortcut().toString();
            }
            menu->close();
        }
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {10, 10},
                              window->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(window.get(), &menuKey);
    EXPECT_EQ(entries, QStringList({QStringLiteral("&Details of the Last Run...|Ctrl+D"),
                                    QStringLiteral("&History...|Ctrl+H")}));
    // The window's own controls are the same as before: no new buttons.
    EXPECT_EQ(Widget<QToolBar>("TBToolbar1").actions().size(), 4);
}

// A picture of a week for the README and the help: with QUINDLE_HISTORY_PICTURE
// naming the PNG to write.
TEST_F(HistoryWindowTest, PictureOfAWeek) {
    const QString path = qEnvironmentVariable("QUINDLE_HISTORY_PICTURE");
    if (path.isEmpty()) {
        GTEST_SKIP() << "QUINDLE_HISTORY_PICTURE names the PNG to write";
    }
    RunAWeek(true);
    HistoryWindow& history = OpenHistory();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    QTest::qWait(300);  // the charts lay themselves out from the event loop
    EXPECT_TRUE(history.grab().save(path, "PNG")) << path.toStdString();
}

}  // namespace
}  // namespace quindle::test
