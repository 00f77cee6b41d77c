// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/history_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "core/replace_file.h"
#include "platform/notifier.h"
#include "ui/views/chart_style.h"
#include "ui/views/history_chart.h"
#include "ui/views/history_table.h"
#include "ui/views/rate_units.h"

namespace quindle {

namespace {

constexpr HistoryRange kRanges[] = {HistoryRange::Day, HistoryRange::Week, HistoryRange::Month,
                                    HistoryRange::All};

// Its caption whole with the style's margins, however the row is squeezed.
QPushButton* NewButton(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    QString drawn = caption;
    drawn.remove(QLatin1Char('&'));
    button->setMinimumWidth(std::max(
        button->sizeHint().width(), button->fontMetrics().horizontalAdvance(drawn) +
                                        2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin)));
    return button;
}

QChartView* NewChartView(const QString& name) {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins({4, 4, 4, 4});
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(name);
    // Below this Qt Charts cuts the axes' labels short ("...").
    view->setMinimumHeight(view->fontMetrics().height() * 10);
    return view;
}

// "median 94.3 Mbit/s, 80 % of runs between 90.1 and 95.0 Mbit/s (28 runs)"
QString SpreadText(const Spread& spread, const std::function<QString(double)>& text) {
    if (spread.count == 1) {  // a spread of one run would read "between 8.4 and 8.4"
        return QCoreApplication::translate("quindle::HistoryWindow", "%1 (1 run)")
            .arg(text(spread.median));
    }
    const QString runs =
        spread.count == 1
            ? QCoreApplication::translate("quindle::HistoryWindow", "1 run")
            : QCoreApplication::translate("quindle::HistoryWindow", "%1 runs").arg(spread.count);
    return QCoreApplication::translate("quindle::HistoryWindow",
                                       "median %1, 80 % of runs between %2 and %3 (%4)")
        .arg(text(spread.median), text(spread.low), text(spread.high), runs);
}

QString KbpsText(double kbps) {
    return RateText(static_cast<uint32_t>(std::lround(kbps)));
}

}  // namespace

HistoryWindow::HistoryWindow(std::string historyFile, WallClock now, Notifier& notifier,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      historyFile_(std::move(historyFile)),
      now_(std::move(now)),
      notifier_(notifier) {
    setObjectName(QStringLiteral("historyWindow"));
    setWindowTitle(tr("History of Every Run"));
    BuildControls();
    connect(&reader_, &QFutureWatcher<HistoryRead>::finished, this, &HistoryWindow::ShowRead);
    // At most 800 by 720, within the screen's room at every scale.
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600);
    resize(std::min(800, room.width() * 9 / 10), std::min(720, room.height() * 9 / 10));
}

HistoryWindow::~HistoryWindow() {
    // The read goes on without the window, on a file name it holds a copy of.
    reader_.disconnect();
}

void HistoryWindow::BuildControls() {
    QHBoxLayout* top = BuildTopRow();
    summary_ = new QLabel;
    summary_->setObjectName(QStringLiteral("summaryLabel"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    summary_->setFocusPolicy(Qt::TabFocus);  // read out in turn with the other controls
    QTabWidget* views = BuildViews();

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("statusLabel"));
    status_->setWordWrap(true);
    QPushButton* close = NewButton(tr("Close"), "closeButton");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(summary_);
    layout->addWidget(views, 1);
    layout->addLayout(bottom);
    setTabOrder(range_, target_);
    setTabOrder(target_, export_);
    setTabOrder(export_, summary_);
    setTabOrder(summary_, views);
    setTabOrder(views, table_);
    setTabOrder(table_, close);

    connect(range_, &QComboBox::currentIndexChanged, this, &HistoryWindow::ShowRange);
    connect(target_, &QComboBox::currentIndexChanged, this, &HistoryWindow::ShowRange);
    connect(export_, &QPushButton::clicked, this, &HistoryWindow::AskExportPath);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    StyleCharts();
}

QHBoxLayout* HistoryWindow::BuildTopRow() {
    range_ = new QComboBox;
    range_->setObjectName(QStringLiteral("rangeComboBox"));
    range_->addItems({tr("Last day"), tr("Last week"), tr("Last month"), tr("All runs")});
    range_->setCurrentIndex(1);
    target_ = new QComboBox;
    target_->setObjectName(QStringLiteral("targetComboBox"));
    target_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    target_->setMinimumContentsLength(16);  // narrow enough to stand beside the main window
    export_ = NewButton(tr("&Export CSV..."), "exportButton");
    auto* rangeLabel = new QLabel(tr("&Range:"));
    rangeLabel->setMargin(1);  // the first letter's ink may reach past its advance
    rangeLabel->setBuddy(range_);
    auto* targetLabel = new QLabel(tr("&Target:"));
    targetLabel->setMargin(1);
    targetLabel->setBuddy(target_);
    auto* top = new QHBoxLayout;
    top->addWidget(rangeLabel);
    top->addWidget(range_);
    top->addSpacing(12);
    top->addWidget(targetLabel);
    top->addWidget(target_, 1);
    top->addWidget(export_);
    return top;
}

// Each chart and the table of runs on a page of their own, with the window's whole
// height: one above the other, a chart was squeezed until Qt Charts cut its labels
// and the table showed three rows.
QTabWidget* HistoryWindow::BuildViews() {
    rateView_ = NewChartView(tr("Rates over time"));
    rateView_->setObjectName(QStringLiteral("rateChartView"));
    latencyView_ = NewChartView(tr("Latency over time"));
    latencyView_->setObjectName(QStringLiteral("latencyChartView"));

    model_ = new HistoryTable;
    model_->setParent(this);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("runsTableView"));
    table_->setAccessibleName(tr("Runs"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        emit detailsRequested(model_->RunAt(index.row()));
    });

    auto* views = new QTabWidget;
    views->setObjectName(QStringLiteral("viewsTabWidget"));
    views->setAccessibleName(tr("Views of the runs"));
    views->addTab(rateView_, tr("R&ates"));
    views->addTab(latencyView_, tr("Latenc&y"));
    views->addTab(table_, tr("&List of Runs"));
    return views;
}

void HistoryWindow::Reload() {
    if (reader_.isRunning()) {
        reloadAgain_ = true;
        return;
    }
    status_->setText(tr("Reading the history..."));
    export_->setEnabled(false);
    reader_.setFuture(QtConcurrent::run([path = historyFile_] { return ReadHistory(path); }));
}

void HistoryWindow::ShowRead() {
    if (std::exchange(reloadAgain_, false)) {
        Reload();
        return;
    }
    HistoryRead read = reader_.result();
    all_ = std::move(read.runs);
    QStringList notes;
    if (!read.error.empty()) {
        notes << QString::fromStdString(read.error);
    }
    if (read.olderLeftOut) {
        notes << tr("The history file is large: only its latest runs are shown.");
    }
    if (read.damagedLines > 0) {
        notes << (read.damagedLines == 1 ? tr("1 damaged line of the history file was skipped.")
                                         : tr("%1 damaged lines of the history file were skipped.")
                                               .arg(read.damagedLines));
    }
    if (notes.isEmpty()) {
        notes << tr("From %1").arg(QString::fromStdString(historyFile_));
    }
    status_->setText(notes.join(QLatin1Char(' ')));
    FillTargets();
    ShowRange();
}

void HistoryWindow::FillTargets() {
    const QString chosen = target_->currentData().toString();
    const QSignalBlocker quiet(target_);
    target_->clear();
    target_->addItem(tr("All targets"), QString());
    for (const bool upload : {false, true}) {
        for (const std::string& target : TargetsOf(all_, upload)) {
            const QString text = QString::fromStdString(target);
            if (target_->findData(text) < 0) {
                target_->addItem(text, text);
            }
        }
    }
    target_->setCurrentIndex(std::max(0, target_->findData(chosen)));
}

void HistoryWindow::ShowRange() {
    const HistoryRange range = kRanges[std::max(0, range_->currentIndex())];
    const std::string target = target_->currentData().toString().toStdString();
    shown_.clear();
    for (HistoryRun& run : RunsWithin(all_, range, now_())) {
        if (RunInvolves(run, target)) {
            shown_.push_back(std::move(run));
        }
    }
    FillRateChart(*rateView_->chart(), {shown_, target});
    FillLatencyChart(*latencyView_->chart(), {shown_, target});
    FollowHover(*rateView_->chart());
    FollowHover(*latencyView_->chart());
    StyleCharts();
    model_->SetRuns(shown_);
    table_->resizeColumnsToContents();
    ShowSummary();
    export_->setEnabled(!shown_.empty());
}

void HistoryWindow::ShowSummary() {
    const std::string target = target_->currentData().toString().toStdString();
    QStringList lines;
    for (const bool upload : {false, true}) {
        std::vector<double> rates;
        std::vector<double> loaded;
        for (const HistoryRun& run : shown_) {
            const HistoryDirection& direction = upload ? run.upload : run.download;
            if (Charted(direction) && (target.empty() || direction.target == target)) {
                rates.push_back(direction.kbps);
                if (direction.loadedMedianMs) {
                    loaded.push_back(*direction.loadedMedianMs);
                }
            }
        }
        if (const std::optional<Spread> spread = SpreadOf(rates)) {
            QString line = (upload ? tr("Upload: %1.") : tr("Download: %1."))
                               .arg(SpreadText(*spread, KbpsText));
            if (const std::optional<Spread> latency = SpreadOf(loaded)) {
                line += tr(" Latency under load: %1.").arg(SpreadText(*latency, [](double ms) {
                    return MsText(ms);
                }));
            }
            lines << line;
        }
    }
    if (lines.isEmpty()) {
        lines << (all_.empty() ? tr("No run has been recorded yet.") : tr("No run in this range."));
    }
    summary_->setText(lines.join(QLatin1Char('\n')));
    // Charts without runs have no axes; they say why instead.
    for (QChartView* view : {rateView_, latencyView_}) {
        view->chart()->setTitle(shown_.empty() ? summary_->text() : QString());
    }
    rateView_->setAccessibleDescription(summary_->text());
    latencyView_->setAccessibleDescription(summary_->text());
}

void HistoryWindow::FollowHover(QChart& chart) {
    for (QAbstractSeries* series : chart.series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        if (line == nullptr) {
            continue;
        }
        connect(line, &QLineSeries::hovered, this, [this](const QPointF& point, bool inside) {
            if (inside && !shown_.empty()) {
                QToolTip::showText(QCursor::pos(), RunSummary(RunNearest(shown_, point.x())), this);
            } else {
                QToolTip::hideText();
            }
        });
        connect(line, &QLineSeries::clicked, this, [this](const QPointF& point) {
            if (!shown_.empty()) {
                emit detailsRequested(RunNearest(shown_, point.x()));
            }
        });
    }
}

void HistoryWindow::AskExportPath() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export the Range as CSV"),
                                     QDir::home().filePath(QStringLiteral("quindle-history.csv")),
                                     tr("CSV files (*.csv);;All files (*)"));
    if (!path.isEmpty()) {
        ExportTo(path.toStdString());
    }
}

bool HistoryWindow::ExportTo(const std::string& path) {
    const HistoryRange range = kRanges[std::max(0, range_->currentIndex())];
    const int64_t now = now_();
    const std::string csv =
        HistoryCsv(historyFile_, RangeStart(range, now), std::numeric_limits<int64_t>::max(),
                   target_->currentData().toString().toStdString());
    if (ReplaceFileWhole(path, csv, 0666)) {
        return true;
    }
    const std::string reason = std::strerror(errno);
    notifier_.Beep(BeepKind::Exclamation);
    notifier_.ShowMessage(BoxKind::Warning,
                          {QUINDLE_TEXT("The history could not be exported to \"%1\"."), {path}},
                          {"%1.", {reason}});
    return false;
}

void HistoryWindow::StyleCharts() {
    for (QChartView* view : {rateView_, latencyView_}) {
        FollowPalette(*view->chart(), palette(), font());
    }
}

void HistoryWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        StyleCharts();
    }
    QWidget::changeEvent(event);
}

}  // namespace quindle
