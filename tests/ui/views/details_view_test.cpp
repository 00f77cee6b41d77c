// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Details of one run: what its chart draws, what its tables say, how a keyboard and
// a screen reader get at them, the dark palette, and the fit on a small desktop.

#include "ui/views/details_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTime>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QtTest/QTest>
#include <map>

#include "adapters/qt_core/log_clock_text.h"
#include "tests/ui/text_fit.h"

namespace quindle::test {
namespace {

constexpr int64_t kStartedAt = 1798113900;  // 2026-12-24 13:05 in Central Europe

// A download of four connections near 90 Mbit/s after its slow start, two of its 50
// probes lost; an upload of one connection near 20 Mbit/s.
HistoryRun RealisticRun() {
    HistoryRun run;
    run.startedAt = kStartedAt;
    run.version = "2.1.0";
    HistoryDirection& down = run.download;
    down.performed = true;
    down.target = "http://127.0.0.1:8080/100MB.bin";
    down.bytes = 115437500;
    down.milliseconds = 10000;
    down.kbps = 92350;
    down.KBps = 11543;
    down.endedBy = "time_limit";
    down.connectSeconds = 0.0125;
    down.replySeconds = 0.048;
    down.peerIp = "127.0.0.1";
    down.connections = {{31000000, 10000}, {29000000, 10000}, {28437500, 10000}, {27000000, 10000}};
    down.steadyKbps = 94000;
    down.idleMedianMs = 10.7;
    down.idleMinimumMs = 9.8;
    down.idleJitterMs = 0.4;
    down.idleLostShare = 0;
    down.loadedMedianMs = 51;
    down.latencyIncreaseMs = 40.3;
    down.rpm = 1176.47;
    down.grade = "B";
    down.smoothedRttMs = 48.2;
    down.retransmits = 17;
    down.rate.kbps = {2100, 20000, 45000, 70000, 85000};
    down.rate.kbps.resize(99, 90000);
    down.rate.kbps.push_back(94000);
    for (int i = 0; i < 50; ++i) {
        const bool lost = i == 10 || i == 30;
        down.probes.push_back(
            {100.0 + 200 * i, lost ? std::nullopt : std::optional(i == 20 ? 120.0 : 51.0)});
    }
    HistoryDirection& up = run.upload;
    up.performed = true;
    up.target = "ftp://127.0.0.1:2121/incoming";
    up.bytes = 24750000;
    up.milliseconds = 10000;
    up.kbps = 19800;
    up.KBps = 2475;
    up.complete = true;
    up.endedBy = "size";
    up.replySeconds = 0.31;
    up.connections = {{24750000, 10000}};
    up.rate.kbps.assign(100, 19800);
    for (int i = 0; i < 25; ++i) {
        up.probes.push_back({100.0 + 400 * i, 30.0});
    }
    return run;
}

template <typename T>
T* Part(const QWidget& view, const char* name) {
    return view.findChild<T*>(QString::fromLatin1(name));
}

std::map<std::string, std::string> Figures(const QTableWidget& table) {
    std::map<std::string, std::string> figures;
    for (int row = 0; row < table.rowCount(); ++row) {
        figures[table.item(row, 0)->text().toStdString()] =
            table.item(row, 1)->text().toStdString();
    }
    return figures;
}

std::vector<std::vector<std::string>> Rows(const QTableWidget& table) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < table.columnCount(); ++column) {
            rows.back().push_back(table.item(row, column)->text().toStdString());
        }
    }
    return rows;
}

QChart& ChartOf(const DetailsView& view, const char* name) {
    return *Part<QChartView>(view, name)->chart();
}

int PointsOf(const QChart& chart, const char* series) {
    for (const QAbstractSeries* each : chart.series()) {
        if (each->objectName() == QLatin1String(series)) {
            return int(static_cast<const QXYSeries*>(each)->count());
        }
    }
    return -1;
}

QValueAxis* AxisOf(const QChart& chart, const char* name) {
    for (QAbstractAxis* axis : chart.axes()) {
        if (axis->objectName() == QLatin1String(name)) {
            return static_cast<QValueAxis*>(axis);
        }
    }
    return nullptr;
}

TEST(DetailsViewTest, ARunWithSamplesShowsEveryPointAndEachFigureWithItsUnit) {
    DetailsView view;
    view.ShowRun(RealisticRun());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Details of the Run"));
    const LogClockText started =
        LogClockTextOf(QLocale(), QDateTime::fromSecsSinceEpoch(kStartedAt));
    const QString summary = Part<QLabel>(view, "summaryLabel")->text();
    EXPECT_TRUE(summary.contains(started.date) && summary.contains(started.time) &&
                summary.contains(QStringLiteral("2.1.0")) &&
                !summary.contains(QStringLiteral("stopped")))
        << summary.toStdString();

    const QChart& chart = ChartOf(view, "downloadChartView");
    EXPECT_EQ(PointsOf(chart, "rateSeries"), 100);
    EXPECT_EQ(PointsOf(chart, "probesSeries"), 48);
    EXPECT_EQ(PointsOf(chart, "lostProbesSeries"), 2);
    ASSERT_NE(AxisOf(chart, "rateAxis"), nullptr);
    EXPECT_EQ(AxisOf(chart, "rateAxis")->titleText(), QStringLiteral("Mbits/sec"));
    EXPECT_GE(AxisOf(chart, "rateAxis")->max(), 94);
    EXPECT_GE(AxisOf(chart, "timeAxis")->max(), 10);
    // The lost probes sit at the top of the latency axis, above every answer.
    const QValueAxis& latency = *AxisOf(chart, "latencyAxis");
    EXPECT_GE(latency.max(), 120);
    for (const QAbstractSeries* series : chart.series()) {
        if (series->objectName() == QLatin1String("lostProbesSeries")) {
            for (const QPointF& point : static_cast<const QXYSeries*>(series)->points()) {
                EXPECT_EQ(point.y(), latency.max());
            }
        }
    }
    // A slow upload's rate reads in Kbits/sec; with no probe lost, no marker for them.
    HistoryRun slow = RealisticRun();
    slow.upload.rate.kbps.assign(20, 640);
    view.ShowRun(slow);
    EXPECT_EQ(AxisOf(ChartOf(view, "uploadChartView"), "rateAxis")->titleText(),
              QStringLiteral("Kbits/sec"));
    EXPECT_NE(AxisOf(ChartOf(view, "uploadChartView"), "latencyAxis"), nullptr);
    EXPECT_EQ(PointsOf(ChartOf(view, "uploadChartView"), "lostProbesSeries"), -1);

    auto down = Figures(*Part<QTableWidget>(view, "downloadFiguresTableWidget"));
    for (const auto& [figure, value] : std::map<std::string, std::string>{
             {"Rate", "92.35 Mbits/sec (11543 KBytes/sec)"},
             {"Bytes", "115,437,500 bytes"},
             {"Time", "10 s"},
             {"Ended by", "The time limit"},
             {"Steady rate", "94 Mbits/sec"},
             {"Connect time", "12.5 ms"},
             {"First byte", "48.0 ms"},
             {"Latency at rest, lost", "0 %"},
             {"Latency under load, median", "51.0 ms"},
             {"Responsiveness", "1,176 RPM"},
             {"Retransmitted segments", "17"},
         }) {
        EXPECT_EQ(down[figure], value) << figure;
    }
    auto up = Figures(*Part<QTableWidget>(view, "uploadFiguresTableWidget"));
    EXPECT_EQ(up["Login reply"], "310 ms");
    EXPECT_EQ(up.count("First byte"), 0u);
}

const QXYSeries* SeriesOf(const QChart& chart, const char* name) {
    for (const QAbstractSeries* each : chart.series()) {
        if (each->objectName() == QLatin1String(name)) {
            return static_cast<const QXYSeries*>(each);
        }
    }
    return nullptr;
}

std::pair<qreal, qreal> LowestAndHighest(const QXYSeries& series) {
    qreal low = series.at(0).y();
    qreal high = low;
    for (const QPointF& point : series.points()) {
        low = std::min(low, point.y());
        high = std::max(high, point.y());
    }
    return {low, high};
}

// A bursty sender's 100 ms samples zig-zag between 5 and 10.5 Mbit/s around 7.75: the
// line drawn is their moving average over a second, named so, and the samples show
// beside it on demand.
TEST(DetailsViewTest, TheRateIsDrawnAsItsMovingAverageAndTheRawSamplesOnDemand) {
    HistoryRun run = RealisticRun();
    run.download.rate.kbps.clear();
    for (int i = 0; i < 100; ++i) {
        run.download.rate.kbps.push_back(i % 2 == 0 ? 5000 : 10500);
    }
    DetailsView view;
    view.ShowRun(run);
    const QChart& chart = ChartOf(view, "downloadChartView");
    const QXYSeries* rate = SeriesOf(chart, "rateSeries");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->name(), QStringLiteral("Rate, 1 s average"));
    EXPECT_EQ(rate->count(), 100);
    // From its first full second on, the average holds the rate the sender kept.
    const auto [low, high] = LowestAndHighest(*rate);
    EXPECT_NEAR(rate->at(99).y(), 7.75, 0.01);
    EXPECT_GE(low, 5.0);
    EXPECT_LE(high, 10.5);
    for (int i = 9; i < 100; ++i) {
        EXPECT_NEAR(rate->at(i).y(), 7.75, 0.01) << i;
    }
    EXPECT_EQ(SeriesOf(chart, "rawRateSeries"), nullptr) << "the samples only on demand";

    auto& raw = *Part<QCheckBox>(view, "rawSamplesCheckBox");
    raw.click();
    const QXYSeries* samples = SeriesOf(ChartOf(view, "downloadChartView"), "rawRateSeries");
    ASSERT_NE(samples, nullptr);
    EXPECT_EQ(samples->name(), QStringLiteral("Rate, each 100 ms"));
    EXPECT_EQ(LowestAndHighest(*samples), (std::pair<qreal, qreal>(5.0, 10.5)));
    EXPECT_NE(SeriesOf(ChartOf(view, "uploadChartView"), "rawRateSeries"), nullptr);
    view.ShowRun(RealisticRun());  // the choice stays for the next run shown
    EXPECT_NE(SeriesOf(ChartOf(view, "downloadChartView"), "rawRateSeries"), nullptr);
    raw.click();
    EXPECT_EQ(SeriesOf(ChartOf(view, "downloadChartView"), "rawRateSeries"), nullptr);
}

TEST(DetailsViewTest, ADirectionNotRunSaysSoAndKeepsNothingOfTheRunBefore) {
    DetailsView view;
    view.ShowRun(RealisticRun());
    HistoryRun downloadOnly = RealisticRun();
    downloadOnly.upload = {};
    downloadOnly.stopped = true;
    view.ShowRun(downloadOnly);
    EXPECT_FALSE(Part<QLabel>(view, "uploadNotRunLabel")->isHidden());
    EXPECT_EQ(Part<QLabel>(view, "uploadNotRunLabel")->text(), QStringLiteral("Not run"));
    EXPECT_TRUE(Part<QWidget>(view, "uploadSplitter")->isHidden());
    EXPECT_EQ(Part<QTableWidget>(view, "uploadFiguresTableWidget")->rowCount(), 0);
    EXPECT_EQ(Part<QTableWidget>(view, "uploadConnectionsTableWidget")->rowCount(), 0);
    EXPECT_TRUE(ChartOf(view, "uploadChartView").series().isEmpty());
    EXPECT_TRUE(Part<QLabel>(view, "downloadNotRunLabel")->isHidden());
    EXPECT_EQ(Part<QTabWidget>(view, "directionTabWidget")->currentIndex(), 0);
    EXPECT_TRUE(Part<QLabel>(view, "summaryLabel")->text().contains(QStringLiteral("stopped")));

    // With only the upload run, the view opens at it.
    HistoryRun uploadOnly = RealisticRun();
    uploadOnly.download = {};
    view.ShowRun(uploadOnly);
    EXPECT_FALSE(Part<QLabel>(view, "downloadNotRunLabel")->isHidden());
    EXPECT_EQ(Part<QTabWidget>(view, "directionTabWidget")->currentIndex(), 1);
}

TEST(DetailsViewTest, AFigureNotMeasuredSaysSoRatherThanZero) {
    HistoryRun run;
    run.download.performed = true;
    run.download.endedBy = "failure";
    run.download.message = "Could not connect to the server.";
    DetailsView view;
    view.ShowRun(run);
    auto figures = Figures(*Part<QTableWidget>(view, "downloadFiguresTableWidget"));
    for (const char* figure :
         {"Steady rate", "Connect time", "First byte", "Peer address", "Latency at rest, median",
          "Latency at rest, minimum", "Latency at rest, jitter", "Latency at rest, lost",
          "Latency under load, median", "Latency under load, increase", "Responsiveness",
          "Latency grade", "Smoothed round trip (TCP)", "Retransmitted segments"}) {
        EXPECT_EQ(figures[figure], "not measured") << figure;
    }
    EXPECT_EQ(figures["Bytes"], "0 bytes");  // a count the record holds, however small
    EXPECT_EQ(figures["Message"], "Could not connect to the server.");
    const QChart& chart = ChartOf(view, "downloadChartView");
    EXPECT_TRUE(chart.series().isEmpty());
    EXPECT_FALSE(chart.title().isEmpty());
    EXPECT_EQ(Part<QChartView>(view, "downloadChartView")->accessibleDescription().toStdString(),
              ("The download's rate through the run was not recorded; no latency "
               "probes."));
}

TEST(DetailsViewTest, TheShareTableHasARowForEachConnection) {
    struct Case {
        std::vector<ConnectionPart> parts;
        std::vector<std::vector<std::string>> rows;
    };
    const Case cases[] = {
        // A record of an earlier version says neither protocol nor port.
        {{{1000000, 500}},
         {{"1", "1,000,000", "500 ms", "16 Mbits/sec", "100.0 %", "not measured", "not measured"}}},
        {{{4000000, 2000, "h2", 41000},
          {3000000, 2000, "h2", 41002},
          {2000000, 1500, "http/1.1", 41004},
          {1000000, 0, "h2", 41006}},
         {{"1", "4,000,000", "2 s", "16 Mbits/sec", "40.0 %", "h2", "41000"},
          {"2", "3,000,000", "2 s", "12 Mbits/sec", "30.0 %", "h2", "41002"},
          {"3", "2,000,000", "1.5 s", "10.67 Mbits/sec", "20.0 %", "http/1.1", "41004"},
          {"4", "1,000,000", "0.0 ms", "not measured", "10.0 %", "h2", "41006"}}},
    };
    DetailsView view;
    for (const Case& c : cases) {
        HistoryRun run = RealisticRun();
        run.download.connections = c.parts;
        view.ShowRun(run);
        EXPECT_EQ(Rows(*Part<QTableWidget>(view, "downloadConnectionsTableWidget")), c.rows);
    }
}

TEST(DetailsViewTest, AScreenReaderHearsWhatTheChartShowsAndTheTablesHeaders) {
    DetailsView view;
    view.ShowRun(RealisticRun());
    QAccessibleInterface* chart =
        QAccessible::queryAccessibleInterface(Part<QChartView>(view, "downloadChartView"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->text(QAccessible::Name), QStringLiteral("Chart of the download"));
    EXPECT_EQ(chart->text(QAccessible::Description).toStdString(),
              ("The download's rate through the run: 2.1 to 94 Mbits/sec, mostly "
               "near 90 Mbits/sec; 50 latency probes, median 51.0 ms, 2 lost."));
    EXPECT_EQ(Part<QChartView>(view, "uploadChartView")->accessibleDescription().toStdString(),
              ("The upload's rate through the run: 19.8 Mbits/sec throughout; 25 "
               "latency probes, median 30.0 ms, none lost."));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(
        Part<QTableWidget>(view, "downloadConnectionsTableWidget"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Connections of the download"));
    ASSERT_NE(table->tableInterface(), nullptr);
    QStringList headers;
    for (int column = 0; column < table->tableInterface()->columnCount(); ++column) {
        headers << table->tableInterface()->columnDescription(column);
    }
    EXPECT_EQ(headers,
              (QStringList{QStringLiteral("Connection"), QStringLiteral("Bytes"),
                           QStringLiteral("Time"), QStringLiteral("Rate"), QStringLiteral("Share"),
                           QStringLiteral("Protocol"), QStringLiteral("Local port")}));
}

// The focus widget's name, or that of the named part it belongs to (a tab bar, a button
// of a button box).
std::string FocusName() {
    for (const QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            return w->objectName().toStdString();
        }
    }
    return {};
}

TEST(DetailsViewTest, TheKeyboardReachesEveryPartAndEscapeCloses) {
    DetailsView view;
    view.ShowRun(RealisticRun());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    std::vector<std::string> reached;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(FocusName());
    }
    for (const char* part :
         {"directionTabWidget", "downloadChartView", "downloadTablesTabWidget",
          "downloadFiguresTableWidget", "rawSamplesCheckBox", "closeButtonBox"}) {
        EXPECT_NE(std::find(reached.begin(), reached.end(), part), reached.end()) << part;
    }
    // Ctrl+Tab turns the tab of the part with the focus: the tables under a table...
    Part<QTableWidget>(view, "downloadFiguresTableWidget")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Part<QTabWidget>(view, "downloadTablesTabWidget")->currentIndex(), 1);
    // ...the directions under the chart; Alt and the underlined letter pick one.
    Part<QChartView>(view, "downloadChartView")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Part<QTabWidget>(view, "directionTabWidget")->currentIndex(), 1);
    QTest::keyClick(&view, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(Part<QTabWidget>(view, "directionTabWidget")->currentIndex(), 0);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    view.ShowRun(RealisticRun());  // the same view again, as its owner reuses it
    EXPECT_TRUE(view.isVisible());
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2e));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x22));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x66));
    return dark;
}

TEST(DetailsViewTest, TheChartFollowsTheDesktopsPalette) {
    DetailsView view;
    view.ShowRun(RealisticRun());
    const QPalette light = QApplication::palette();
    ASSERT_GE(light.color(QPalette::Window).lightness(), 128);
    struct Case {
        QPalette palette;
        bool dark;
    };
    for (const Case& c : {Case{DarkPalette(), true}, Case{light, false}}) {
        QApplication::setPalette(c.palette);
        QApplication::processEvents();  // the change reaches the windows from the event loop
        for (const char* name : {"downloadChartView", "uploadChartView"}) {
            const QChart& chart = ChartOf(view, name);
            EXPECT_EQ(chart.theme(), c.dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
            EXPECT_EQ(chart.backgroundBrush().color(), c.palette.color(QPalette::Window));
            for (const QAbstractAxis* axis : chart.axes()) {
                EXPECT_EQ(axis->labelsBrush().color(), c.palette.color(QPalette::WindowText));
            }
            EXPECT_EQ(chart.legend()->labelColor(), c.palette.color(QPalette::WindowText));
        }
    }
}

// The cells whose text is wider than their column, which the table would cut short.
std::string CutCells(const QTableWidget& table) {
    const int margin = table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table);
    std::string cut;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QString text = table.item(row, column)->text();
            if (table.fontMetrics().horizontalAdvance(text) + 2 * (margin + 1) >
                table.columnWidth(column)) {
                cut += table.objectName().toStdString() + ": " + text.toStdString() + "\n";
            }
        }
    }
    return cut;
}

// Run again on a 1280x900 desktop at 1, 1.5 and 2 times the scale.
TEST(DetailsViewFitTest, TheViewFitsTheScreenWithEveryTextWhole) {
    DetailsView view;
    view.ShowRun(RealisticRun());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRect screen = view.screen()->availableGeometry();
    const QRect frame = view.frameGeometry();
    EXPECT_TRUE(screen.contains(frame))
        << frame.width() << "x" << frame.height() << "+" << frame.x() << "+" << frame.y() << " on "
        << screen.width() << "x" << screen.height();
    auto& directions = *Part<QTabWidget>(view, "directionTabWidget");
    for (int direction = 0; direction < 2; ++direction) {
        directions.setCurrentIndex(direction);
        QApplication::processEvents();  // the chart lays itself out from the event loop
        EXPECT_EQ(CutChartTexts(*Part<QChartView>(
                      view, direction == 0 ? "downloadChartView" : "uploadChartView")),
                  "");
        const char* tablesName =
            direction == 0 ? "downloadTablesTabWidget" : "uploadTablesTabWidget";
        auto& tables = *Part<QTabWidget>(view, tablesName);
        for (int page = 0; page < tables.count(); ++page) {
            tables.setCurrentIndex(page);
            QApplication::processEvents();
            for (const std::string& fault : ClippedTexts(view)) {
                ADD_FAILURE() << fault;
            }
            EXPECT_EQ(CutCells(*static_cast<QTableWidget*>(tables.currentWidget())), "");
            EXPECT_EQ(ClashingAccelerators(view), std::vector<std::string>());
        }
    }
}

}  // namespace
}  // namespace quindle::test
