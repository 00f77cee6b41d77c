// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/run_views.h"

#include <QWidget>
#include <utility>

#include "help/engine/place_beside.h"
#include "platform/notifier.h"
#include "ui/views/details_view.h"

namespace quindle {

namespace {

void Raise(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

RunViews::RunViews(QWidget& owner, std::string historyFile, HistoryWindow::WallClock now,
                   Notifier& notifier)
    : owner_(owner),
      historyFile_(std::move(historyFile)),
      now_(std::move(now)),
      notifier_(notifier) {}

RunViews::~RunViews() = default;

HistoryWindow& RunViews::History() {
    if (history_ == nullptr) {
        history_ = new HistoryWindow(historyFile_, now_, notifier_, &owner_);
        QObject::connect(
            history_, &HistoryWindow::detailsRequested, history_, [this](const HistoryRun& run) {
                // The table and the charts hold no samples; the file has them.
                const std::optional<HistoryRun> whole = ReadRunAt(historyFile_, run.fileOffset);
                ShowDetails(whole ? *whole : run);
            });
    }
    return *history_;
}

DetailsView& RunViews::Details() {
    if (details_ == nullptr) {
        details_ = new DetailsView(&owner_);
        QObject::connect(details_, &DetailsView::historyRequested, details_,
                         [this] { ShowHistory(); });
    }
    return *details_;
}

void RunViews::ShowHistory() {
    HistoryWindow& history = History();
    history.Reload();
    if (!history.isVisible()) {
        help::engine::PlaceBeside(history, owner_, history.minimumSizeHint().width());
    }
    Raise(history);
}

void RunViews::ShowLastRunDetails(std::optional<Direction> first) {
    if (!lastRun_) {
        lastRun_ = ReadLastRun(historyFile_);
    }
    if (!lastRun_) {
        notifier_.Beep(BeepKind::Asterisk);
        notifier_.ShowMessage(
            BoxKind::Information,
            {QUINDLE_TEXT("No run has been made yet: click Start Test to make one."), {}}, {});
        return;
    }
    ShowDetails(*lastRun_, first);
}

void RunViews::ShowDetails(const HistoryRun& run, std::optional<Direction> first) {
    Details().ShowRun(run, first);
}

void RunViews::RunEnded(const std::string& recordLine) {
    if (std::optional<HistoryRun> run = ParseHistoryLine(recordLine, true)) {
        lastRun_ = std::move(run);
    }
    if (history_ != nullptr && history_->isVisible()) {
        history_->Reload();
    }
}

void RunViews::CloseAll() {
    for (QWidget* view : {static_cast<QWidget*>(history_), static_cast<QWidget*>(details_)}) {
        if (view != nullptr) {
            view->close();
        }
    }
}

}  // namespace quindle
