// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's way to the views of past runs. Its own controls stay as they are:
// the views open from a context menu (on the window, and on each result panel), from
// shortcuts the menu shows, and from a result panel, clicked or pressed with Enter or
// Space (the Details then lead on to the History).

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

#include "ui/tfrm_main.h"
#include "ui/views/run_views.h"
#include "ui_tfrm_main.h"

namespace quindle {

namespace {

bool PressedWithMouse(const QWidget& panel, const QEvent& event) {
    if (event.type() != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    return mouse.button() == Qt::LeftButton && panel.rect().contains(mouse.position().toPoint());
}

bool PressedWithKey(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

void TfrmMain::SetUpViews() {
    views_ =
        std::make_unique<RunViews>(*this, deps_.files.historyFile, deps_.wallClock, deps_.notifier);
    historyAction_ = new QAction(tr("&History..."), this);
    historyAction_->setObjectName(QStringLiteral("historyAction"));
    historyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    detailsAction_ = new QAction(tr("&Details of the Last Run..."), this);
    detailsAction_->setObjectName(QStringLiteral("detailsAction"));
    detailsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    for (QAction* action : {historyAction_, detailsAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        addAction(action);  // the shortcut works without the menu open
    }
    connect(historyAction_, &QAction::triggered, this, &TfrmMain::ShowHistory);
    connect(detailsAction_, &QAction::triggered, this, [this] { ShowLastRunDetails(); });
    for (QGroupBox* panel : {ui_->DownGroup, ui_->UpGroup}) {
        panel->installEventFilter(this);
        panel->setToolTip(tr("Click or press Enter for the details of the last run"));
    }
}

void TfrmMain::ShowHistory() {
    views_->ShowHistory();
}

void TfrmMain::ShowLastRunDetails() {
    views_->ShowLastRunDetails();
}

void TfrmMain::contextMenuEvent(QContextMenuEvent* event) {
    ShowViewsMenu(event->globalPos(), nullptr);
}

// panel: the result panel the menu was asked on, whose details come first.
void TfrmMain::ShowViewsMenu(const QPoint& where, const QWidget* panel) {
    QMenu menu(this);
    if (panel != nullptr) {
        const bool upload = panel == ui_->UpGroup;
        QAction* here = menu.addAction(upload ? tr("Details of the &Upload...")
                                              : tr("Details of the &Download..."));
        connect(here, &QAction::triggered, this, [this, upload] {
            views_->ShowLastRunDetails(upload ? Direction::Upload : Direction::Download);
        });
    } else {
        menu.addAction(detailsAction_);
    }
    menu.addAction(historyAction_);
    menu.exec(where);
}

bool TfrmMain::OpenedViewFromPanel(QObject* watched, QEvent* event) {
    if (watched != ui_->DownGroup && watched != ui_->UpGroup) {
        return false;
    }
    auto* panel = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::ContextMenu) {
        ShowViewsMenu(static_cast<QContextMenuEvent*>(event)->globalPos(), panel);
        return true;
    }
    if (PressedWithMouse(*panel, *event) || PressedWithKey(*event)) {
        views_->ShowLastRunDetails(panel == ui_->UpGroup ? Direction::Upload : Direction::Download);
        return true;
    }
    return false;
}

}  // namespace quindle
