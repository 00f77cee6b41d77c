// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/options/tfrm_options.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <algorithm>
#include <optional>

#include "core/application_error.h"
#include "core/measure.h"
#include "core/setting_text.h"
#include "core/settings_file.h"
#include "core/upload_address.h"
#include "platform/notifier.h"
#include "ui/options/far_end_row.h"
#include "ui/options/font_zoom.h"
#include "ui/options/frame_edge_cover.h"
#include "ui/options/numeric_box_guard.h"
#include "ui/options/window_settings.h"
#include "ui_tfrm_options.h"

namespace quindle {
namespace {

// A value from the original platform (Windows-1252) shows as the text it was there.
QString ToText(const std::string& setting) {
    return QString::fromStdString(SettingTextAsUtf8(setting));
}

std::string ToSetting(const QLineEdit* box) {
    return box->text().toStdString();
}

// A value the user did not edit keeps its bytes, whatever their encoding; an edited
// one is stored as UTF-8.
void StoreText(const QLineEdit* box, std::string& setting) {
    if (box->text() != ToText(setting)) {
        setting = ToSetting(box);
    }
}

int32_t ToInteger(const QLineEdit* box, int32_t fallback) {
    return ParseSettingsInteger(ToSetting(box), fallback);
}

int64_t ToByteCount(const QLineEdit* box) {
    return ParseSettingsByteCount(ToSetting(box), 0);
}

// The box's note, tooltip and warning name the limit in words.
static_assert(kMaxConnections == 32, "say the new limit in the Connections row");

// The count the box holds, read as the settings file reads numbers, when the tests take
// it as it is; nothing for one they would clamp, an empty box or text that is no number.
std::optional<int32_t> ConnectionCount(const QLineEdit* box) {
    const std::optional<int32_t> count = ReadSettingsInteger(ToSetting(box));
    if (count && *count >= kAutomaticConnections && *count <= kMaxConnections) {
        return count;
    }
    return std::nullopt;
}

// The platform's sans at the pixel height the layout was drawn for. Its regular face is
// wider than the one the positions were made for; the semi-condensed face fits them.
QFont DialogFont(qreal zoom) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(11 * zoom));  // down: the text keeps its room
    font.setStretch(QFont::SemiCondensed);
    return font;
}

}  // namespace

TfrmOptions::TfrmOptions(SettingsFile& settings, Notifier& notifier, QWidget* parent,
                         ContentLengthLookup lookup)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmOptions>()),
      settings_(settings),
      notifier_(notifier),
      lookup_(std::move(lookup)) {
    ui_->setupUi(this);
    const qreal zoom = DesktopFontZoom();
    ZoomChildren(*this, zoom);
    setFont(DialogFont(zoom));
    setFixedSize(Zoomed(width(), zoom), Zoomed(height(), zoom));
    numberBoxes_ = {NumberBox{ui_->DownloadSize, ui_->DownloadSize->maxLength()},
                    NumberBox{ui_->FTPPort, ui_->FTPPort->maxLength()},
                    NumberBox{ui_->MaxKbps, ui_->MaxKbps->maxLength()},
                    NumberBox{ui_->MaxTestTime, ui_->MaxTestTime->maxLength()},
                    NumberBox{ui_->UploadSize, ui_->UploadSize->maxLength()},
                    NumberBox{ui_->edtConnections, ui_->edtConnections->maxLength()}};
    auto* digitsOnly = new NumericBoxGuard(notifier, this);
    for (const NumberBox& number : numberBoxes_) {
        digitsOnly->Watch(number.box);
    }
    PairLabelsWithBoxes();
    DescribeControls();
    farEndRow_ = new FarEndRow(
        *ui_, [this](QLineEdit* box, int64_t value) { ShowNumber(box, value); }, this);
    connect(ui_->edtUploadURL, &QLineEdit::textChanged, this,
            &TfrmOptions::ShowWhichServerBoxesApply);
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TfrmOptions::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TfrmOptions::CancelBtnClick);
    // The server is asked once typing pauses rather than when the box is left: the
    // size is then mostly there by the time the user looks below, and a half-typed
    // address is not asked for at every key.
    urlSettled_.setSingleShot(true);
    urlSettled_.setInterval(kSizeLookupDelay);
    connect(&urlSettled_, &QTimer::timeout, this, &TfrmOptions::AskServerForSize);
    connect(ui_->DownloadURL, &QLineEdit::textEdited, this, &TfrmOptions::DownloadURLEdited);
}

// The lookup has ended before the dialog goes, so nothing it posts outlives it.
TfrmOptions::~TfrmOptions() {
    AbandonSizeLookup();
    if (sizeLookup_.joinable()) {
        sizeLookup_.join();
    }
}

// Each label names its box, for a screen reader too, and a click on it goes to the box.
void TfrmOptions::PairLabelsWithBoxes() {
    const std::pair<QLabel*, QLineEdit*> pairs[] = {
        {ui_->Label1, ui_->DownloadURL},   {ui_->Label2, ui_->DownloadSize},
        {ui_->Label3, ui_->FTPHost},       {ui_->Label4, ui_->FTPPort},
        {ui_->Label5, ui_->FTPUser},       {ui_->Label6, ui_->FTPPass},
        {ui_->Label7, ui_->FTPDir},        {ui_->Label8, ui_->MaxKbps},
        {ui_->Label10, ui_->MaxTestTime},  {ui_->Label12, ui_->UploadSize},
        {ui_->Label14, ui_->edtUploadURL}, {ui_->Label15, ui_->edtConnections},
        {ui_->Label17, ui_->edtFarEnd},    {ui_->Label18, ui_->edtInterface}};
    for (const auto& [label, box] : pairs) {
        label->setBuddy(box);
        label->installEventFilter(this);
    }
    new FrameEdgeCover(*ui_->chkDownload, *ui_->GroupBox1);
    new FrameEdgeCover(*ui_->chkUpload, *ui_->GroupBox2);
}

bool TfrmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->buddy()) {
            label->buddy()->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Centred on the main window at every showing, even after the user moved it.
void TfrmOptions::setVisible(bool visible) {
    if (visible) {
        setAttribute(Qt::WA_Moved, false);
    } else {
        AbandonSizeLookup();  // the next showing fills the boxes afresh
    }
    QDialog::setVisible(visible);
}

// A showing by the window system (after minimising) keeps what the user has typed.
void TfrmOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormActivate();
        ui_->DownloadURL->setFocus();
    }
}

void TfrmOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit HelpRequested(kHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmOptions::FormActivate() {
    shown_ = TestSettings;
    const TestSettingsRecord& s = TestSettings;
    ui_->DownloadURL->setText(ToText(s.DownloadFileURL));
    ShowNumber(ui_->DownloadSize, s.DownloadFileSize);
    ui_->FTPHost->setText(ToText(s.FTPHost));
    ShowNumber(ui_->FTPPort, s.FTPPort);
    ui_->FTPUser->setText(ToText(s.FTPUser));
    ui_->FTPPass->setText(ToText(s.FTPPass));
    ui_->FTPDir->setText(ToText(s.FTPDir));
    ShowNumber(ui_->UploadSize, s.UploadSize);
    ui_->edtUploadURL->setText(ToText(s.UploadURL));
    ShowNumber(ui_->edtConnections, s.Connections);
    ShowNumber(ui_->MaxKbps, s.MaxKbps);
    ShowNumber(ui_->MaxTestTime, s.MaxTestTime);
    ui_->chkDownload->setChecked(s.DoDownloadTest);
    ui_->chkUpload->setChecked(s.DoUploadTest);
    ui_->chkSaveResults->setChecked(s.SaveResults);
    ui_->chkLatency->setChecked(s.Latency);
    ui_->chkHistory->setChecked(s.History);
    ui_->edtInterface->setText(ToText(s.Interface));
    ui_->cboAddressFamily->setCurrentIndex(
        static_cast<int>(IpFamilyOf(s.AddressFamily).value_or(IpFamily::Any)));
    farEndRow_->Show(ToText(s.FarEnd));
}

// An Upload URL names its own server: the FTP host, port and folder are then unused,
// and shown so; the user name and password stay its login.
void TfrmOptions::ShowWhichServerBoxesApply() {
    const bool apply = ui_->edtUploadURL->text().trimmed().isEmpty();
    const QString why = apply ? QString() : tr("Not used: the Upload URL names the server");
    for (QWidget* unused : std::initializer_list<QWidget*>{
             ui_->Label3, ui_->FTPHost, ui_->Label4, ui_->FTPPort, ui_->Label7, ui_->FTPDir}) {
        unused->setEnabled(apply);
        unused->setToolTip(why);
    }
}

// The length limit is for typing: a longer value from the file (a download of
// 1 TB, a full scale of 1 Tbit/s) is shown whole, so OK does not cut it short.
void TfrmOptions::ShowNumber(QLineEdit* box, int64_t value) {
    const QString text = QString::number(value);
    for (const NumberBox& number : numberBoxes_) {
        if (number.box == box) {
            box->setMaxLength(std::max(number.typedLength, static_cast<int>(text.size())));
        }
    }
    box->setText(text);
}

// Every change abandons the question about the address before it.
void TfrmOptions::DownloadURLEdited() {
    AbandonSizeLookup();
    if (lookup_ && !ui_->DownloadURL->text().trimmed().isEmpty()) {
        urlSettled_.start();
    }
}

// Text that does not convert (pasted) is the user's, not left for the server to fill.
bool TfrmOptions::DownloadSizeUnset() const {
    const std::string text = ToSetting(ui_->DownloadSize);
    return text.empty() || ReadSettingsByteCount(text) == 0;
}

// The question runs on a thread of its own, so the dialog stays live while the server
// takes its time. Replacing a finished or abandoned lookup joins it, which is at once.
void TfrmOptions::AskServerForSize() {
    const QString url = ui_->DownloadURL->text();
    if (!lookup_ || url.trimmed().isEmpty() || !DownloadSizeUnset()) {
        return;
    }
    sizeLookup_ = std::jthread([this, lookup = lookup_, url](std::stop_token stop) {
        const std::optional<uint64_t> size = lookup(url.toStdString(), kSizeLookupTimeout, stop);
        if (size && !stop.stop_requested()) {
            QMetaObject::invokeMethod(
                this,
                [this, url, size = *size, stop] {
                    if (!stop.stop_requested()) {
                        ShowServerSize(url, size);
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

// An answer for an address since changed, or one that comes after the box got a value,
// is dropped. A focused box has the figure selected, so that typing replaces it.
void TfrmOptions::ShowServerSize(const QString& url, uint64_t size) {
    if (size == 0 || url != ui_->DownloadURL->text() || !DownloadSizeUnset()) {
        return;
    }
    ShowNumber(ui_->DownloadSize, static_cast<int64_t>(size));
    if (ui_->DownloadSize->hasFocus()) {
        ui_->DownloadSize->selectAll();
    }
}

void TfrmOptions::AbandonSizeLookup() {
    urlSettled_.stop();
    sizeLookup_.request_stop();
}

// An Upload URL the upload cannot use, or a count of connections the tests do not take,
// is refused before anything is stored. Only what the user changed is written: the file
// may have changed since the dialog was filled (a --set, another copy). A refused write
// shows the error box and keeps the dialog open; TestSettings keep the new values either
// way.
void TfrmOptions::OKBtnClick() {
    if (!FarEndUsable() || !UploadURLUsable() || !ConnectionsUsable()) {
        return;
    }
    farEndRow_->Fill();  // typed and confirmed with Enter at once
    StoreBoxesInTestSettings();
    // The file is written without a login in the address; TestSettings follow it, so
    // that the next showing has the login in the user and password boxes.
    if (TakeLoginFromUploadUrl(TestSettings)) {
        ShowUploadLogin();
    }
    PasswordWrite password = PasswordWrite::Saved;
    try {
        password = settings_.WriteChangedSettings(shown_, TestSettings);
    } catch (const SettingsWriteError& error) {
        ReportApplicationError(notifier_, error);
        return;
    }
    if (password == PasswordWrite::LeftOut && !toldPasswordLeftOut_) {
        WarnPasswordLeftOut();
    }
    accept();
}

// Said once a session: otherwise the settings read back without a password and the
// upload is skipped without a word.
void TfrmOptions::WarnPasswordLeftOut() {
    toldPasswordLeftOut_ = true;
    notifier_.Beep(BeepKind::Exclamation);
    notifier_.ShowMessage(BoxKind::Warning, {kPasswordLeftOutText, {}}, {});
}

bool TfrmOptions::FarEndUsable() {
    if (farEndRow_->Usable()) {
        return true;
    }
    RefuseBox(ui_->edtFarEnd, kFarEndRefusedText);
    return false;
}

// Said when OK is clicked rather than at each key: a half-typed address is no fault.
bool TfrmOptions::UploadURLUsable() {
    const std::string url = ToSetting(ui_->edtUploadURL);
    if (url.empty() || ParseUploadAddress(url)) {
        return true;
    }
    RefuseBox(ui_->edtUploadURL, kUploadURLRefusedText);
    return false;
}

// A count left as it was shown is neither judged nor stored: one written into the file
// by hand (0, or more than the tests open) stays as it is, as a longer number does.
bool TfrmOptions::ConnectionsEdited() const {
    return ui_->edtConnections->text() != QString::number(TestSettings.Connections);
}

// Judged at OK, as the Upload URL is: an emptied box on the way to a new count is no
// fault while typing.
bool TfrmOptions::ConnectionsUsable() {
    if (!ConnectionsEdited() || ConnectionCount(ui_->edtConnections)) {
        return true;
    }
    RefuseBox(ui_->edtConnections, kConnectionsRefusedText);
    return false;
}

// The box keeps the focus, so that its value can be put right at once.
void TfrmOptions::RefuseBox(QLineEdit* box, const char* warning) {
    notifier_.Beep(BeepKind::Exclamation);
    notifier_.ShowMessage(BoxKind::Warning, {warning, {}}, {});
    box->setFocus(Qt::OtherFocusReason);
}

// While the dialog stays open (a refused write), the boxes show where the login went.
void TfrmOptions::ShowUploadLogin() {
    const TestSettingsRecord& s = TestSettings;
    ui_->FTPUser->setText(ToText(s.FTPUser));
    ui_->FTPPass->setText(ToText(s.FTPPass));
    ui_->edtUploadURL->setText(ToText(s.UploadURL));
}

void TfrmOptions::CancelBtnClick() {
    reject();
}

void TfrmOptions::StoreBoxesInTestSettings() {
    TestSettingsRecord& s = TestSettings;
    StoreText(ui_->DownloadURL, s.DownloadFileURL);
    s.DownloadFileSize = ToByteCount(ui_->DownloadSize);
    StoreText(ui_->FTPHost, s.FTPHost);
    s.FTPPort = ToInteger(ui_->FTPPort, 0);
    StoreText(ui_->FTPUser, s.FTPUser);
    StoreText(ui_->FTPPass, s.FTPPass);
    StoreText(ui_->FTPDir, s.FTPDir);
    s.UploadSize = ToByteCount(ui_->UploadSize);
    StoreText(ui_->edtUploadURL, s.UploadURL);
    StoreText(ui_->edtFarEnd, s.FarEnd);
    if (ConnectionsEdited()) {
        s.Connections = *ConnectionCount(ui_->edtConnections);  // judged usable at OK
    }
    s.MaxKbps = ToInteger(ui_->MaxKbps, 0);
    s.MaxTestTime = ToInteger(ui_->MaxTestTime, 10);
    s.DoDownloadTest = ui_->chkDownload->isChecked();
    s.DoUploadTest = ui_->chkUpload->isChecked();
    s.SaveResults = ui_->chkSaveResults->isChecked();
    s.Latency = ui_->chkLatency->isChecked();
    s.History = ui_->chkHistory->isChecked();
    StoreText(ui_->edtInterface, s.Interface);
    // The family's box lists them in IpFamily's order; the file's own spelling of the
    // one shown stays ("any", empty) when it was not changed.
    const auto family = static_cast<IpFamily>(ui_->cboAddressFamily->currentIndex());
    if (IpFamilyOf(s.AddressFamily) != family) {
        s.AddressFamily = family == IpFamily::V4 ? "4" : family == IpFamily::V6 ? "6" : "any";
    }
}

}  // namespace quindle
