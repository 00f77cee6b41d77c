// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/history_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "core/measure_messages.h"
#include "ui/views/history_chart.h"
#include "ui/views/rate_units.h"

namespace quindle {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("quindle", text);
}

QString Rate(const HistoryDirection& direction) {
    if (!direction.performed) {
        return Tr("not run");
    }
    return Charted(direction) ? RateText(direction.kbps) : Tr("failed");
}

QString Ms(const std::optional<double>& ms) {
    return ms ? MsText(*ms) : QString();
}

// The server at rest: the download's where it was measured, else the upload's.
std::optional<double> AtRestMs(const HistoryRun& run) {
    return run.download.idleMedianMs ? run.download.idleMedianMs : run.upload.idleMedianMs;
}

// Under load: the worse of the two directions, the figure a person looks for.
std::optional<double> UnderLoadMs(const HistoryRun& run) {
    const auto& down = run.download.loadedMedianMs;
    const auto& up = run.upload.loadedMedianMs;
    if (down && up) {
        return std::max(*down, *up);
    }
    return down ? down : up;
}

int GradeRank(const std::string& grade) {
    static const char* const kOrder[] = {"A+", "A", "B", "C", "D", "F"};
    for (int rank = 0; rank < 6; ++rank) {
        if (grade == kOrder[rank]) {
            return rank;
        }
    }
    return -1;  // not graded
}

// The worse of the two directions' grades.
QString Grade(const HistoryRun& run) {
    const std::string& down = run.download.grade;
    const std::string& up = run.upload.grade;
    return QString::fromStdString(GradeRank(down) >= GradeRank(up) ? down : up);
}

QString Note(const HistoryRun& run) {
    if (run.stopped) {
        return Tr("Stopped");
    }
    for (const HistoryDirection* direction : {&run.download, &run.upload}) {
        if (direction->performed && !direction->message.empty()) {
            return QString::fromStdString(WithCause(direction->message, direction->cause));
        }
    }
    return {};
}

}  // namespace

void HistoryTable::SetRuns(std::vector<HistoryRun> runs) {
    beginResetModel();
    runs_ = std::move(runs);
    endResetModel();
}

const HistoryRun& HistoryTable::RunAt(int row) const {
    return runs_[runs_.size() - 1 - static_cast<size_t>(row)];
}

int HistoryTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(runs_.size());
}

int HistoryTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QString HistoryTable::Cell(const HistoryRun& run, int column) const {
    switch (column) {
        case Started:
            return QLocale().toString(QDateTime::fromSecsSinceEpoch(run.startedAt),
                                      QLocale::ShortFormat);
        case Download:
            return Rate(run.download);
        case Upload:
            return Rate(run.upload);
        case AtRest:
            return Ms(AtRestMs(run));
        case UnderLoad:
            return Ms(UnderLoadMs(run));
        case Grade:
            return quindle::Grade(run);
        case Note:
            return quindle::Note(run);
        case DownloadFrom:
            return run.download.performed ? QString::fromStdString(run.download.target) : QString();
        case UploadTo:
            return run.upload.performed ? QString::fromStdString(run.upload.target) : QString();
        default:
            return {};
    }
}

QVariant HistoryTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const HistoryRun& run = RunAt(index.row());
    if (role == Qt::DisplayRole) {
        return Cell(run, index.column());
    }
    if (role == Qt::ToolTipRole) {
        return RunSummary(run);
    }
    if (role == Qt::TextAlignmentRole && index.column() >= Download &&
        index.column() <= UnderLoad) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant HistoryTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kNames[kColumns] = {
        QT_TRANSLATE_NOOP("quindle", "Started"),    QT_TRANSLATE_NOOP("quindle", "Download"),
        QT_TRANSLATE_NOOP("quindle", "Upload"),     QT_TRANSLATE_NOOP("quindle", "At rest"),
        QT_TRANSLATE_NOOP("quindle", "Under load"), QT_TRANSLATE_NOOP("quindle", "Grade"),
        QT_TRANSLATE_NOOP("quindle", "Note"),       QT_TRANSLATE_NOOP("quindle", "Download from"),
        QT_TRANSLATE_NOOP("quindle", "Upload to")};
    return section >= 0 && section < kColumns ? Tr(kNames[section]) : QVariant();
}

}  // namespace quindle
