// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The help window on the desktop it opens on: within the screen, beside or without its
// owner, with its contents shown whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>
#include <memory>

#include "help/engine/chm_browser.h"
#include "help/engine/help_window.h"

namespace quindle::test {
namespace {

using help::engine::ChmFile;
using help::engine::HelpWindow;

TEST(HelpWindowFitTest, TheHelpFitsTheScreen) {
    QWidget owner;
    owner.resize(219, 293);
    const QRect screen = owner.screen()->availableGeometry();
    owner.move(screen.center() - owner.rect().center());
    owner.show();
    for (QWidget* ownedBy : {&owner, static_cast<QWidget*>(nullptr)}) {
        SCOPED_TRACE(ownedBy ? "beside its owner" : "without an owner");
        auto* help = new HelpWindow(ChmFile::Open(QUINDLE_SHIPPED_CHM), ownedBy);
        help->ShowDefaultTopic();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        EXPECT_TRUE(screen.contains(help->frameGeometry()))
            << help->frameGeometry().width() << "x" << help->frameGeometry().height() << " on "
            << screen.width() << "x" << screen.height();
        EXPECT_FALSE(help->Contents().horizontalScrollBar()->isVisible());
        // Every page of the contents, as the user opens it.
        for (QTreeWidgetItemIterator it(&help->Contents()); *it; ++it) {
            const QString topic = (*it)->data(0, Qt::UserRole).toString();
            if (topic.isEmpty()) {
                continue;
            }
            help->ShowTopic(topic.toStdString());
            QApplication::processEvents();
            EXPECT_FALSE(help->Browser().horizontalScrollBar()->isVisible())
                << topic.toStdString() << ": " << help->Browser().document()->idealWidth()
                << " on a page " << help->Browser().viewport()->width() << " wide";
        }
        help->close();
    }
}

}  // namespace
}  // namespace quindle::test
