// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/details_view.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "adapters/qt_core/log_clock_text.h"
#include "help/engine/place_beside.h"
#include "ui/views/details_chart.h"
#include "ui/views/details_texts.h"

namespace quindle {
namespace {

// Room for the chart and a few rows of a table, in device-independent pixels; less
// where the screen is smaller (a 1280x900 desktop at twice the scale has 640x450).
constexpr QSize kPreferredSize(760, 580);
// Beside its owner no narrower than this: the legend and the figures whole.
constexpr int kNarrowestBeside = 600;
// What a window manager's frame and title bar take around the window.
constexpr QSize kFrameRoom(16, 48);

QTableWidget* NewTable(QWidget& parent, const QString& name, const QString& accessibleName,
                       const QStringList& headers) {
    auto* table = new QTableWidget(&parent);
    table->setObjectName(name);
    table->setAccessibleName(accessibleName);
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Each column as wide as its widest text, so that no figure is cut short.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);  // Tab goes on to the next part, arrows move inside
    table->setWordWrap(false);
    table->setAlternatingRowColors(true);
    return table;
}

// Columns from firstNumber on hold numbers, which line up at the right.
void Fill(QTableWidget& table, const std::vector<QStringList>& rows, int firstNumber) {
    table.clearContents();
    table.setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int column = 0; column < int(rows[size_t(row)].size()); ++column) {
            auto* item = new QTableWidgetItem(rows[size_t(row)][column]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (column >= firstNumber) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table.setItem(row, column, item);
        }
    }
}

QString SummaryOf(const HistoryRun& run, const QLocale& locale) {
    const LogClockText started =
        LogClockTextOf(locale, QDateTime::fromSecsSinceEpoch(run.startedAt));
    QString text = DetailsView::tr("Started on %1 at %2, version %3.")
                       .arg(started.date, started.time, QString::fromStdString(run.version));
    if (run.stopped) {
        text += QLatin1Char(' ') + DetailsView::tr("The run was stopped before it ended.");
    }
    return text;
}

}  // namespace

DetailsView::DetailsView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DetailsView"));
    setWindowTitle(tr("Details of the Run"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summaryLabel"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);
    directions_ = new QTabWidget(this);
    directions_->setObjectName(QStringLiteral("directionTabWidget"));
    directions_->setAccessibleName(tr("Directions"));
    layout->addWidget(directions_, 1);
    download_ = AddPage(Direction::Download);
    upload_ = AddPage(Direction::Upload);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("closeButtonBox"));
    buttons->setAccessibleName(tr("Commands"));  // a group of its own to a screen reader
    QPushButton* history = buttons->addButton(tr("&History..."), QDialogButtonBox::ActionRole);
    history->setObjectName(QStringLiteral("historyButton"));
    connect(history, &QPushButton::clicked, this, &DetailsView::historyRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    rawSamples_ = new QCheckBox(tr("Show the &raw samples"), this);
    rawSamples_->setObjectName(QStringLiteral("rawSamplesCheckBox"));
    rawSamples_->setToolTip(tr("Each sample of the rate beside its moving average"));
    connect(rawSamples_, &QCheckBox::toggled, this, &DetailsView::ShowCharts);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(rawSamples_);
    bottom->addWidget(buttons, 1);
    layout->addLayout(bottom);
    setTabOrder(directions_, rawSamples_);
}

DetailsView::DirectionPage DetailsView::AddPage(Direction which) {
    const bool download = which == Direction::Download;
    const QString prefix = download ? QStringLiteral("download") : QStringLiteral("upload");
    auto* page = new QWidget(directions_);
    page->setObjectName(prefix + QStringLiteral("PageWidget"));
    auto* layout = new QVBoxLayout(page);
    DirectionPage parts;
    parts.notRun = new QLabel(tr("Not run"), page);
    parts.notRun->setObjectName(prefix + QStringLiteral("NotRunLabel"));
    parts.notRun->setAlignment(Qt::AlignCenter);
    layout->addWidget(parts.notRun);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName(prefix + QStringLiteral("Splitter"));
    splitter->setChildrenCollapsible(false);
    parts.content = splitter;
    layout->addWidget(splitter, 1);

    parts.chartView = new QChartView(new QChart, splitter);
    parts.chartView->setObjectName(prefix + QStringLiteral("ChartView"));
    parts.chartView->setAccessibleName(download ? tr("Chart of the download")
                                                : tr("Chart of the upload"));
    parts.chartView->setRenderHint(QPainter::Antialiasing);
    parts.chartView->setFocusPolicy(Qt::StrongFocus);
    // Below this Qt Charts cuts the axes' labels short.
    parts.chartView->setMinimumHeight(fontMetrics().height() * 11);

    parts.tables = new QTabWidget(splitter);
    parts.tables->setObjectName(prefix + QStringLiteral("TablesTabWidget"));
    parts.figures = NewTable(*parts.tables, prefix + QStringLiteral("FiguresTableWidget"),
                             download ? tr("Figures of the download") : tr("Figures of the upload"),
                             {tr("Figure"), tr("Value")});
    parts.figures->horizontalHeader()->setStretchLastSection(true);
    parts.tables->addTab(parts.figures, tr("&Figures"));
    parts.connections =
        NewTable(*parts.tables, prefix + QStringLiteral("ConnectionsTableWidget"),
                 download ? tr("Connections of the download") : tr("Connections of the upload"),
                 {tr("Connection"), tr("Bytes"), tr("Time"), tr("Rate"), tr("Share"),
                  tr("Protocol"), tr("Local port")});
    parts.tables->addTab(parts.connections, tr("&Connections"));
    // The chart takes the larger part; the tables scroll.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({300, 200});

    directions_->addTab(page, download ? tr("&Download") : tr("&Upload"));
    return parts;
}

void DetailsView::ShowRun(const HistoryRun& run, std::optional<Direction> first) {
    run_ = run;
    summary_->setText(SummaryOf(run, locale()));
    // A screen reader reads a dialog's description as it opens.
    setAccessibleDescription(summary_->text());
    ShowDirection(download_, run.download, Direction::Download);
    ShowDirection(upload_, run.upload, Direction::Upload);
    // The tab says it too, for a screen reader that reads only the tab with the focus.
    directions_->tabBar()->setAccessibleTabName(
        0, run.download.performed ? QString() : tr("Download, not run"));
    directions_->tabBar()->setAccessibleTabName(
        1, run.upload.performed ? QString() : tr("Upload, not run"));
    FollowPaletteInCharts();
    const bool upload =
        first ? *first == Direction::Upload : !run.download.performed && run.upload.performed;
    directions_->setCurrentIndex(upload ? 1 : 0);
    if (!sized_) {
        resize(DefaultSize());
        sized_ = true;
    }
    if (!isVisible() && parentWidget() != nullptr && parentWidget()->screen() != nullptr) {
        help::engine::PlaceBeside(*this, *parentWidget(),
                                  std::max(kNarrowestBeside, minimumSizeHint().width()));
    }
    show();
    raise();
    activateWindow();
}

void DetailsView::ShowDirection(DirectionPage& page, const HistoryDirection& direction,
                                Direction which) {
    page.notRun->setVisible(!direction.performed);
    page.content->setVisible(direction.performed);
    // A direction not run leaves nothing of the run shown before.
    const HistoryDirection shown = direction.performed ? direction : HistoryDirection{};
    ShowTransferChart(*page.chartView->chart(), shown, locale(), rawSamples_->isChecked());
    page.chartView->setAccessibleDescription(
        direction.performed ? ChartDescription(shown, which, locale()) : QString());
    std::vector<QStringList> figures;
    if (direction.performed) {
        for (const FigureRow& row : FigureRowsOf(shown, which, locale())) {
            figures.push_back({row.figure, row.value});
        }
    }
    Fill(*page.figures, figures, 2);
    std::vector<QStringList> connections;
    for (const ConnectionRow& row : ConnectionRowsOf(shown, locale())) {
        connections.push_back(
            {row.number, row.bytes, row.time, row.rate, row.share, row.protocol, row.localPort});
    }
    Fill(*page.connections, connections, 0);
}

void DetailsView::ShowCharts() {
    for (const auto& [page, direction] :
         {std::pair{&download_, &run_.download}, std::pair{&upload_, &run_.upload}}) {
        if (direction->performed) {
            ShowTransferChart(*page->chartView->chart(), *direction, locale(),
                              rawSamples_->isChecked());
        }
    }
    FollowPaletteInCharts();
}

void DetailsView::FollowPaletteInCharts() {
    for (DirectionPage* page : {&download_, &upload_}) {
        if (page->chartView != nullptr) {
            StyleTransferChart(*page->chartView->chart(), palette(), font());
            page->chartView->setBackgroundBrush(palette().window());
        }
    }
}

void DetailsView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        FollowPaletteInCharts();
    }
    QDialog::changeEvent(event);
}

QSize DetailsView::DefaultSize() const {
    const QScreen* on = parentWidget() != nullptr ? parentWidget()->screen() : screen();
    const QSize room = on->availableGeometry().size() - kFrameRoom;
    return kPreferredSize.boundedTo(room).expandedTo(minimumSizeHint());
}

}  // namespace quindle
