// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/engine/help_window.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

#include "help/engine/chm_browser.h"
#include "help/engine/chm_map.h"
#include "help/engine/place_beside.h"
#include "help/engine/sitemap.h"
#include "help/engine/topic_accessible.h"

namespace quindle::help::engine {
namespace {

constexpr int kTopicRole = Qt::UserRole;

std::vector<SitemapEntry> ReadSitemap(const ChmFile& file, const std::string& name) {
    if (name.empty()) {
        return {};
    }
    const auto html = file.Read("/" + name);
    return html ? ParseSitemap(*html) : std::vector<SitemapEntry>{};
}

}  // namespace

HelpWindow::HelpWindow(std::unique_ptr<ChmFile> file, QWidget* owner)
    : QWidget(owner, Qt::Window),
      file_(std::move(file)),
      splitter_(new QSplitter),
      tabs_(new QTabWidget),
      contents_(new QTreeWidget),
      keyword_(new QLineEdit),
      index_(new QListWidget),
      browser_(new ChmBrowser(*file_, nullptr)) {
    setAttribute(Qt::WA_DeleteOnClose);
    ReadAsDocument(*browser_);
    const std::string& title = file_->Info().title;
    setWindowTitle(title.empty() ? tr("Help") : QString::fromStdString(title));
    resize(760, 540);
    // Esc closes the help, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    contents_->setHeaderHidden(true);
    contents_->setAccessibleName(tr("Contents"));
    index_->setAccessibleName(tr("Index"));
    keyword_->setAccessibleName(tr("Keyword"));
    browser_->setAccessibleName(tr("Help topic"));
    tabs_->addTab(contents_, tr("Contents"));
    tabs_->addTab(MakeIndexPage(), tr("Index"));

    auto* back = new QPushButton(tr("Back"));
    auto* forward = new QPushButton(tr("Forward"));
    auto* home = new QPushButton(tr("Home"));
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, this, [this] { ShowDefaultTopic(); });
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();

    splitter_->addWidget(tabs_);
    splitter_->addWidget(browser_);
    splitter_->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter_);

    FillContents();
    FillIndex();
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& source) { SelectContentsEntry(source); });
    const auto showEntry = [this](QTreeWidgetItem* item) {
        ShowTopic(item->data(0, kTopicRole).toString().toStdString());
    };
    connect(contents_, &QTreeWidget::itemActivated, this, showEntry);
    connect(contents_, &QTreeWidget::itemClicked, this, showEntry);
}

// The page view reads from the file: it goes before the file does.
HelpWindow::~HelpWindow() {
    delete browser_;
}

QWidget* HelpWindow::MakeIndexPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    keyword_->setPlaceholderText(tr("Type a keyword"));
    layout->addWidget(keyword_);
    layout->addWidget(index_);
    connect(keyword_, &QLineEdit::textEdited, this,
            [this](const QString& text) { SelectFirstIndexMatch(text); });
    connect(keyword_, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = index_->currentItem()) {
            ShowTopic(item->data(kTopicRole).toString().toStdString());
        }
    });
    connect(index_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        ShowTopic(item->data(kTopicRole).toString().toStdString());
    });
    return page;
}

void HelpWindow::FillContents() {
    std::vector<QTreeWidgetItem*> parents;
    for (const SitemapEntry& entry : ReadSitemap(*file_, file_->Info().contentsFile)) {
        const size_t depth = std::min(static_cast<size_t>(entry.depth), parents.size());
        parents.resize(depth);
        auto* item =
            parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromStdString(entry.name));
        if (!entry.local.empty()) {
            item->setData(0, kTopicRole, QString::fromStdString(TopicPathOf(entry.local)));
        }
        parents.push_back(item);
    }
    contents_->expandAll();
}

void HelpWindow::FillIndex() {
    std::vector<SitemapEntry> entries = ReadSitemap(*file_, file_->Info().indexFile);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return QString::fromStdString(a.name).compare(QString::fromStdString(b.name),
                                                      Qt::CaseInsensitive) < 0;
    });
    for (const SitemapEntry& entry : entries) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.name), index_);
        item->setData(kTopicRole, QString::fromStdString(TopicPathOf(entry.local)));
    }
}

void HelpWindow::SelectFirstIndexMatch(const QString& keyword) {
    for (int row = 0; row < index_->count(); ++row) {
        if (index_->item(row)->text().startsWith(keyword, Qt::CaseInsensitive)) {
            index_->setCurrentRow(row);
            index_->scrollToItem(index_->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpWindow::ShowTopic(const std::string& topic) {
    if (!topic.empty()) {
        browser_->setSource(TopicUrl(topic));
    }
    Present();
}

void HelpWindow::ShowDefaultTopic() {
    const std::string& topic = file_->Info().defaultTopic;
    ShowTopic(topic.empty() ? std::string() : TopicPathOf(topic));
}

void HelpWindow::ShowContents() {
    tabs_->setCurrentWidget(contents_);
    if (browser_->source().isEmpty()) {
        ShowDefaultTopic();
    }
    Present();
}

void HelpWindow::ShowIndex(const std::string& keyword) {
    tabs_->setCurrentIndex(1);
    keyword_->setText(QString::fromStdString(keyword));
    SelectFirstIndexMatch(keyword_->text());
    if (QListWidgetItem* item = index_->currentItem(); item && !keyword.empty()) {
        ShowTopic(item->data(kTopicRole).toString().toStdString());
    } else if (browser_->source().isEmpty()) {
        ShowDefaultTopic();
    }
    Present();
}

bool HelpWindow::ShowContext(uint32_t context) {
    const std::string topic = file_->TopicForContext(context);
    if (topic.empty()) {
        return false;
    }
    ShowTopic(topic);
    return true;
}

// The contents pane as wide as its longest title, indented as it stands.
int HelpWindow::ContentsWidth() const {
    const QFontMetrics metrics(contents_->font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        int depth = 1;  // the branch mark of the top level
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) {
            ++depth;
        }
        widest = std::max(
            widest, depth * contents_->indentation() + metrics.horizontalAdvance((*it)->text(0)));
    }
    // The item's own margins and the tab page's frame beside the tree's.
    constexpr int kMargins = 12;
    return widest + 2 * contents_->frameWidth() + kMargins;
}

void HelpWindow::PlaceBesideOwner() {
    QWidget* owner = parentWidget();
    const int contents = ContentsWidth();
    resize(std::max(width(), contents + kPageWidth), height());
    splitter_->setSizes({contents, width() - contents});
    if (!owner || !owner->screen()) {
        // Alone, on a small or highly scaled screen: no larger than the screen, and on it.
        const QRect room = screen()->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        resize(std::min(width(), room.width() - frame.width()),
               std::min(height(), room.height() - frame.height()));
        splitter_->setSizes({contents, width() - contents});
        move(std::clamp(x(), room.left(), room.right() + 1 - width() - frame.width()),
             std::clamp(y(), room.top(), room.bottom() + 1 - height() - frame.height()));
        return;
    }
    PlaceBeside(*this, *owner, std::max(kNarrowest, contents + kNarrowestPage));
    splitter_->setSizes({contents, width() - contents});
}

void HelpWindow::SelectContentsEntry(const QUrl& source) {
    const QString topic = source.path(QUrl::FullyDecoded);
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        const QString local = (*it)->data(0, kTopicRole).toString();
        if (local.section(QLatin1Char('#'), 0, 0).compare(topic, Qt::CaseInsensitive) == 0) {
            contents_->setCurrentItem(*it);
            return;
        }
    }
}

void HelpWindow::Present() {
    const bool placed = isVisible();
    if (!placed) {
        PlaceBesideOwner();
    }
    show();
    if (!placed && !parentWidget()) {
        PlaceBesideOwner();  // once more, now that the frame it gets is known
    }
    raise();
    activateWindow();
}

}  // namespace quindle::help::engine
