// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/history.h"

namespace quindle {

// The runs of a range as rows, newest first: what the charts show, for the keyboard
// and screen readers, and a run to open in Details.
class HistoryTable final : public QAbstractTableModel {
  public:
    enum Column {
        Started,
        Download,
        Upload,
        AtRest,
        UnderLoad,
        Grade,
        Note,
        DownloadFrom,
        UploadTo,
        kColumns
    };

    void SetRuns(std::vector<HistoryRun> runs);
    // The run of a row; the row must be one of the model's.
    const HistoryRun& RunAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QString Cell(const HistoryRun& run, int column) const;
    std::vector<HistoryRun> runs_;  // oldest first, as read
};

}  // namespace quindle
