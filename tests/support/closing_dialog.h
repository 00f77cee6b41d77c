// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QTimer>

namespace quindle::test {

// A dialog in place of Configure that counts its showings and closes once its loop runs.
class ClosingDialog final : public QDialog {
  public:
    int shown = 0;

  protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        ++shown;
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

}  // namespace quindle::test
