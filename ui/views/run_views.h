// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "core/direction.h"
#include "core/history.h"
#include "ui/views/history_window.h"

class QWidget;

namespace quindle {

class DetailsView;
class Notifier;

// The two views of past runs the main window opens, each made once and reused: the
// History of every run, and the Details of one run (the last, or one chosen in the
// History). They are windows of the owner's, closed with it.
class RunViews {
  public:
    RunViews(QWidget& owner, std::string historyFile, HistoryWindow::WallClock now,
             Notifier& notifier);
    ~RunViews();
    RunViews(const RunViews&) = delete;
    RunViews& operator=(const RunViews&) = delete;

    void ShowHistory();
    // The last run: this session's, else the history's newest. Without any run, says so.
    // first: the direction to show first (DetailsView::ShowRun).
    void ShowLastRunDetails(std::optional<Direction> first = std::nullopt);
    void ShowDetails(const HistoryRun& run, std::optional<Direction> first = std::nullopt);

    // A run has ended: it is the last run now, and an open History shows it.
    void RunEnded(const std::string& recordLine);
    void CloseAll();

    HistoryWindow& History();
    DetailsView& Details();

  private:
    QWidget& owner_;
    const std::string historyFile_;
    const HistoryWindow::WallClock now_;
    Notifier& notifier_;
    HistoryWindow* history_ = nullptr;  // owned by owner_, made when first shown
    DetailsView* details_ = nullptr;
    std::optional<HistoryRun> lastRun_;
};

}  // namespace quindle
