// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

namespace quindle {

class Notifier;

// Passes every character typed into the watched boxes through NumericKeyFilter and
// drops the refused ones. Keys that type no text (arrows, Delete, Tab, Enter) and
// shortcuts pass untouched. Pasted text is not judged here; whoever reads the box does.
class NumericBoxGuard : public QObject {
    Q_OBJECT

  public:
    NumericBoxGuard(Notifier& notifier, QObject* parent);

    void Watch(QLineEdit* box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool FilterKeyPress(QLineEdit* box, const QKeyEvent& event);
    void FilterInputMethod(QInputMethodEvent& event);
    QString Accepted(const QString& typed);

    Notifier& notifier_;
};

}  // namespace quindle
