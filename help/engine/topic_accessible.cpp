// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/engine/topic_accessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <vector>

namespace quindle::help::engine {
namespace {

const char kReadAsDocument[] = "quindleReadAsDocument";

// A heading or a link of the page: a part of the document, not a widget of its own.
class TopicPart final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TopicPart(QTextBrowser& browser, QAccessible::Role role, QString text, QString href,
              int position)
        : browser_(&browser),
          role_(role),
          text_(std::move(text)),
          href_(std::move(href)),
          position_(position) {}

    bool isValid() const override { return !browser_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override {
        return browser_ ? QAccessible::queryAccessibleInterface(browser_.data()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? text_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.linked = role_ == QAccessible::Link;
        return state;
    }
    // Where the part stands on the screen (the start of its line).
    QRect rect() const override {
        if (!browser_) {
            return {};
        }
        QTextCursor cursor(browser_->document());
        cursor.setPosition(position_);
        const QRect line = browser_->cursorRect(cursor);
        return {browser_->viewport()->mapToGlobal(line.topLeft()), line.size()};
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface && role_ == QAccessible::Link
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Followed from the event loop: the reader's call returns first.
    void doAction(const QString& name) override {
        if (name == pressAction() && browser_) {
            QMetaObject::invokeMethod(
                browser_.data(),
                [browser = browser_, href = href_] {
                    if (browser) {
                        emit browser->anchorClicked(QUrl(href));
                    }
                },
                Qt::QueuedConnection);
        }
    }

  private:
    QPointer<QTextBrowser> browser_;
    QAccessible::Role role_;
    QString text_;
    QString href_;
    int position_;
};

// The page view: a document with its text, and its headings and links as children.
class TopicDocument final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TopicDocument(QTextBrowser* browser)
        : QAccessibleWidget(browser, QAccessible::Document) {
        // A new page makes new parts; readers are told the page's content changed.
        QObject::connect(browser->document(), &QTextDocument::contentsChanged, &alive_, [this] {
            DropParts();
            QAccessibleEvent changed(widget(), QAccessible::DocumentContentChanged);
            QAccessible::updateAccessibility(&changed);
        });
    }
    ~TopicDocument() override { DropParts(); }

    int childCount() const override { return static_cast<int>(Parts().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto& parts = Parts();
        return index >= 0 && index < static_cast<int>(parts.size())
                   ? QAccessible::accessibleInterface(parts[static_cast<size_t>(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& parts = Parts();
        for (size_t i = 0; i < parts.size(); ++i) {
            if (QAccessible::accessibleInterface(parts[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    // The page's plain text, read only; the caret is the browser's.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return browser().textCursor().position(); }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return PlainText().mid(start, end - start); }
    using QAccessibleWidget::text;
    int characterCount() const override { return static_cast<int>(PlainText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

  private:
    QTextBrowser& browser() const { return *static_cast<QTextBrowser*>(widget()); }
    // The characters the document holds (its paragraph separators as line breaks), so
    // that offsets match the document's positions.
    QString PlainText() const {
        QString text = browser().document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }

    const std::vector<QAccessible::Id>& Parts() const {
        if (!partsMade_) {
            MakeParts();
        }
        return parts_;
    }
    void MakeParts() const {
        partsMade_ = true;
        for (QTextBlock block = browser().document()->begin(); block.isValid();
             block = block.next()) {
            if (block.blockFormat().headingLevel() > 0) {
                Add(QAccessible::Heading, block.text().trimmed(), {}, block.position());
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                    Add(QAccessible::Link, fragment.text().trimmed(), format.anchorHref(),
                        fragment.position());
                }
            }
        }
    }
    void Add(QAccessible::Role role, const QString& text, const QString& href, int position) const {
        auto* part = new TopicPart(browser(), role, text, href, position);
        parts_.push_back(QAccessible::registerAccessibleInterface(part));
    }
    void DropParts() {
        for (QAccessible::Id id : parts_) {
            QAccessible::deleteAccessibleInterface(id);
        }
        parts_.clear();
        partsMade_ = false;
    }

    mutable std::vector<QAccessible::Id> parts_;
    mutable bool partsMade_ = false;
    QObject alive_;  // the page's signals reach this interface while it lives
};

QAccessibleInterface* TopicFactory(const QString&, QObject* object) {
    auto* browser = qobject_cast<QTextBrowser*>(object);
    return browser && browser->property(kReadAsDocument).toBool() ? new TopicDocument(browser)
                                                                  : nullptr;
}

int views = 0;

}  // namespace

void ReadAsDocument(QTextBrowser& browser) {
    if (views++ == 0) {
        QAccessible::installFactory(TopicFactory);
    }
    browser.setProperty(kReadAsDocument, true);
    // An interface Qt made before (for a name given early, say) is not the document.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&browser)) {
        if (made->role() != QAccessible::Document) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        }
    }
    // The factory must not outlive the module that holds it.
    QObject::connect(&browser, &QObject::destroyed, &browser, [] {
        if (--views == 0) {
            QAccessible::removeFactory(TopicFactory);
        }
    });
}

}  // namespace quindle::help::engine
