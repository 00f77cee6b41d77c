// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <optional>

#include "core/direction.h"
#include "core/history.h"

class QChartView;
class QCheckBox;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace quindle {

// The Details of one run: when and by which version it ran, and for each direction
// the chart of its rate and latency probes, each connection's share and every figure
// of its record. Not modal, and kept when closed: its owner shows run after run in it.
//
// Its parts, by object name: summaryLabel, directionTabWidget (Download, Upload), and
// per direction (download..., upload...) downloadNotRunLabel or downloadSplitter with
// downloadChartView over downloadTablesTabWidget (downloadFiguresTableWidget,
// downloadConnectionsTableWidget); rawSamplesCheckBox, closeButtonBox with
// historyButton.
class DetailsView : public QDialog {
    Q_OBJECT

  public:
    explicit DetailsView(QWidget* parent = nullptr);

    // Fills the view with the run and brings it up; the first time at a size that fits
    // the screen it opens on.
    // first: the direction whose tab opens; by default the download's, or the upload's
    // where only the upload ran.
    void ShowRun(const HistoryRun& run, std::optional<Direction> first = std::nullopt);

  signals:
    // The History button: every run, from the one shown.
    void historyRequested();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    struct DirectionPage {
        QWidget* content = nullptr;  // hidden when the direction was not run
        QLabel* notRun = nullptr;
        QChartView* chartView = nullptr;
        QTabWidget* tables = nullptr;
        QTableWidget* figures = nullptr;
        QTableWidget* connections = nullptr;
    };

    DirectionPage AddPage(Direction which);
    void ShowDirection(DirectionPage& page, const HistoryDirection& direction, Direction which);
    void ShowCharts();  // anew, with or without the raw samples
    void FollowPaletteInCharts();
    QSize DefaultSize() const;

    QLabel* summary_ = nullptr;
    QTabWidget* directions_ = nullptr;
    DirectionPage download_;
    DirectionPage upload_;
    QCheckBox* rawSamples_ = nullptr;
    HistoryRun run_;  // the one shown
    bool sized_ = false;
};

}  // namespace quindle
