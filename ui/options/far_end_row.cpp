// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/options/far_end_row.h"

#include <optional>

#include "core/far_end_address.h"
#include "core/settings_file.h"
#include "ui_tfrm_options.h"

namespace quindle {
namespace {

std::optional<FarEndAddresses> AddressesIn(const QLineEdit& box) {
    return FarEndAddressesOf(box.text().toStdString());
}

}  // namespace

FarEndRow::FarEndRow(Ui::TfrmOptions& ui, ShowNumber showNumber, QObject* parent)
    : QObject(parent), ui_(ui), showNumber_(std::move(showNumber)) {
    connect(ui_.edtFarEnd, &QLineEdit::editingFinished, this, &FarEndRow::Fill);
}

void FarEndRow::Show(const QString& farEnd) {
    ui_.edtFarEnd->setText(farEnd);
    filledFrom_ = farEnd;
    ui_.lblFarEndSet->clear();
}

bool FarEndRow::Usable() const {
    return ui_.edtFarEnd->text().trimmed().isEmpty() || AddressesIn(*ui_.edtFarEnd);
}

// The settings rule says what a far end stands for; the boxes show its outcome, so
// that each can still be changed before OK.
void FarEndRow::Fill() {
    const QString typed = ui_.edtFarEnd->text();
    if (typed == filledFrom_) {
        return;
    }
    filledFrom_ = typed;
    const std::optional<FarEndAddresses> farEnd = AddressesIn(*ui_.edtFarEnd);
    if (!farEnd) {
        ui_.lblFarEndSet->setText(
            typed.trimmed().isEmpty()
                ? QString()
                : tr("Not a far end: type HOST:PORT, an http(s) address or a .well-known/nq one."));
        return;
    }
    TestSettingsRecord s;
    s.UploadSize = ParseSettingsByteCount(ui_.UploadSize->text().toStdString(), 0);
    const int64_t uploadSizeBefore = s.UploadSize;
    ApplyFarEnd(*farEnd, s);
    ui_.chkLatency->setChecked(s.Latency);
    if (farEnd->kind == FarEndKind::kResponsivenessConfig) {
        ui_.lblFarEndSet->setText(
            tr("Latency is on. Type the download and upload addresses this configuration "
               "lists."));
        return;
    }
    ui_.DownloadURL->setText(QString::fromStdString(s.DownloadFileURL));
    showNumber_(ui_.DownloadSize, s.DownloadFileSize);
    ui_.edtUploadURL->setText(QString::fromStdString(s.UploadURL));
    showNumber_(ui_.UploadSize, s.UploadSize);
    ui_.chkDownload->setChecked(s.DoDownloadTest);
    ui_.chkUpload->setChecked(s.DoUploadTest);
    ui_.lblFarEndSet->setText(
        s.UploadSize != uploadSizeBefore
            ? tr("Filled in: the Download URL and Bytes, the Upload URL and Bytes, both tests "
                 "and latency.")
            : tr("Filled in: the Download URL and Bytes, the Upload URL, both tests and "
                 "latency."));
}

}  // namespace quindle
