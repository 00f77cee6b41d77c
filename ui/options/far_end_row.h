// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QLineEdit;

namespace Ui {
class TfrmOptions;
}

namespace quindle {

// Configure's "Far end" row: the address typed there fills the boxes it stands for
// (the download, the upload, both tests, the probes) once it is left, and the line
// under it says what was filled, or why nothing was.
class FarEndRow final : public QObject {
    Q_OBJECT

  public:
    // A number is shown through showNumber, which knows the box's typed length.
    using ShowNumber = std::function<void(QLineEdit*, int64_t)>;

    FarEndRow(Ui::TfrmOptions& ui, ShowNumber showNumber, QObject* parent);

    // The dialog is filled afresh: the address as stored, nothing said yet.
    void Show(const QString& farEnd);
    // Empty, or an address that names a far end.
    bool Usable() const;
    // Fills the boxes from the address unless they were filled from it already.
    void Fill();

  private:
    Ui::TfrmOptions& ui_;
    ShowNumber showNumber_;
    QString filledFrom_;
};

}  // namespace quindle
