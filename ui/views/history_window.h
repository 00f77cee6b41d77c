// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFutureWatcher>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/history.h"

class QChart;
class QChartView;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace quindle {

class HistoryTable;
class Notifier;

// The history of every run: the rates and the latency over time per target, the
// median and spread of a time range, each run of the range in a table on a page of its
// own (Enter or a double click opens its Details), and the range's export as CSV. The file is read
// away from the window's thread, so a huge or damaged one never holds the window.
class HistoryWindow final : public QWidget {
    Q_OBJECT

  public:
    using WallClock = std::function<int64_t()>;  // seconds since the epoch

    HistoryWindow(std::string historyFile, WallClock now, Notifier& notifier,
                  QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // Reads the file again: on opening, and after a run while the window is open.
    void Reload();
    bool Loading() const { return reader_.isRunning(); }

    // The runs the range and the target show, oldest first.
    const std::vector<HistoryRun>& Shown() const { return shown_; }
    // Writes the shown range as CSV (the columns of quindle --run --csv); false, and
    // the user warned, when the file could not be written.
    bool ExportTo(const std::string& path);

  signals:
    // A run chosen in the table or on a chart, to be shown in Details.
    void detailsRequested(const quindle::HistoryRun& run);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void BuildControls();
    QHBoxLayout* BuildTopRow();
    QTabWidget* BuildViews();
    void ShowRead();
    void ShowRange();
    void ShowSummary();
    void FillTargets();
    void FollowHover(QChart& chart);
    void AskExportPath();
    void StyleCharts();

    const std::string historyFile_;
    const WallClock now_;
    Notifier& notifier_;
    QFutureWatcher<HistoryRead> reader_;
    std::vector<HistoryRun> all_;
    std::vector<HistoryRun> shown_;
    QComboBox* range_ = nullptr;
    QComboBox* target_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* status_ = nullptr;
    QChartView* rateView_ = nullptr;
    QChartView* latencyView_ = nullptr;
    QTableView* table_ = nullptr;
    HistoryTable* model_ = nullptr;
    QPushButton* export_ = nullptr;
    bool reloadAgain_ = false;  // asked while a read was under way
};

}  // namespace quindle
