// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/options/numeric_box_guard.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/options/numeric_key_filter.h"

namespace quindle {
namespace {

constexpr QChar kBackspaceChar(u'\b');

// Text that a key press would type: printable characters or backspace, without the
// Ctrl or Meta of a shortcut. Enter, Tab, Esc and Delete carry control characters.
bool TypesText(const QKeyEvent& event) {
    if (event.text().isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        return false;
    }
    for (const QChar ch : event.text()) {
        if (!ch.isPrint() && ch != kBackspaceChar) {
            return false;
        }
    }
    return true;
}

// Anything outside ASCII reaches the filter as a character it refuses.
char AsTypedChar(char32_t codePoint) {
    return codePoint < 0x80 ? static_cast<char>(codePoint) : 0;
}

int KeyOf(QChar ch) {
    return ch == kBackspaceChar ? Qt::Key_Backspace : Qt::Key_0 + (ch.unicode() - u'0');
}

}  // namespace

NumericBoxGuard::NumericBoxGuard(Notifier& notifier, QObject* parent)
    : QObject(parent), notifier_(notifier) {}

void NumericBoxGuard::Watch(QLineEdit* box) {
    box->installEventFilter(this);
}

bool NumericBoxGuard::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        return FilterKeyPress(box, *static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::InputMethod) {
        FilterInputMethod(*static_cast<QInputMethodEvent*>(event));
    }
    return false;
}

// A press that types several characters at once goes through per character: the
// accepted ones reach the box one by one, as if typed alone.
bool NumericBoxGuard::FilterKeyPress(QLineEdit* box, const QKeyEvent& event) {
    if (!TypesText(event)) {
        return false;
    }
    const QString accepted = Accepted(event.text());
    if (accepted == event.text()) {
        return false;
    }
    for (const QChar ch : accepted) {
        QKeyEvent single(QEvent::KeyPress, KeyOf(ch), Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &single);
    }
    return true;
}

// Text committed by an input method keeps only its digits.
void NumericBoxGuard::FilterInputMethod(QInputMethodEvent& event) {
    const QString committed = event.commitString();
    if (committed.isEmpty()) {
        return;
    }
    QString digits = Accepted(committed);
    digits.remove(kBackspaceChar);
    if (digits != committed) {
        event.setCommitString(digits, event.replacementStart(), event.replacementLength());
    }
}

QString NumericBoxGuard::Accepted(const QString& typed) {
    QString accepted;
    for (const char32_t codePoint : typed.toUcs4()) {
        const char result = NumericKeyFilter(AsTypedChar(codePoint), notifier_);
        if (result != 0) {
            accepted.append(QChar::fromLatin1(result));
        }
    }
    return accepted;
}

}  // namespace quindle
