#include "ui/options/tfrm_options.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <algorithm>

#include "core/application_error.h"
#include "core/globals.h"
#include "core/setting_text.h"
#include "core/settings_file.h"
#include "platform/notifier.h"
#include "ui/options/font_zoom.h"
#include "ui/options/numeric_box_guard.h"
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

// The platform's sans at the pixel height the layout was drawn for. Its regular face is
// wider than the one the positions were made for; the semi-condensed face fits them.
QFont DialogFont(qreal zoom) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(11 * zoom));  // down: the text keeps its room
    font.setStretch(QFont::SemiCondensed);
    return font;
}

}  // namespace

TfrmOptions::TfrmOptions(SettingsFile& settings, Notifier& notifier, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmOptions>()),
      settings_(settings),
      notifier_(notifier) {
    ui_->setupUi(this);
    const qreal zoom = DesktopFontZoom();
    ZoomChildren(*this, zoom);
    setFont(DialogFont(zoom));
    setFixedSize(Zoomed(width(), zoom), Zoomed(height(), zoom));
    numberBoxes_ = {NumberBox{ui_->DownloadSize, ui_->DownloadSize->maxLength()},
                    NumberBox{ui_->FTPPort, ui_->FTPPort->maxLength()},
                    NumberBox{ui_->MaxKbps, ui_->MaxKbps->maxLength()},
                    NumberBox{ui_->MaxTestTime, ui_->MaxTestTime->maxLength()}};
    auto* digitsOnly = new NumericBoxGuard(notifier, this);
    for (const NumberBox& number : numberBoxes_) {
        digitsOnly->Watch(number.box);
    }
    PairLabelsWithBoxes();
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TfrmOptions::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &TfrmOptions::CancelBtnClick);
}

TfrmOptions::~TfrmOptions() = default;

// Each label names its box, for a screen reader too, and a click on it goes to the box.
void TfrmOptions::PairLabelsWithBoxes() {
    const std::pair<QLabel*, QLineEdit*> pairs[] = {
        {ui_->Label1, ui_->DownloadURL}, {ui_->Label2, ui_->DownloadSize},
        {ui_->Label3, ui_->FTPHost},     {ui_->Label4, ui_->FTPPort},
        {ui_->Label5, ui_->FTPUser},     {ui_->Label6, ui_->FTPPass},
        {ui_->Label7, ui_->FTPDir},      {ui_->Label8, ui_->MaxKbps},
        {ui_->Label10, ui_->MaxTestTime}};
    for (const auto& [label, box] : pairs) {
        label->setBuddy(box);
        label->installEventFilter(this);
    }
    ui_->MaxKbps->setAccessibleDescription(QStringLiteral("Full scale of the speed bars, in kbps"));
    ui_->MaxTestTime->setAccessibleDescription(
        QStringLiteral("Time limit of each test, in seconds"));
    ui_->chkDownload->setAccessibleDescription(QStringLiteral("Perform the downstream test"));
    ui_->chkUpload->setAccessibleDescription(QStringLiteral("Perform the upstream test"));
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
    const TestSettingsRecord& s = TestSettings;
    ui_->DownloadURL->setText(ToText(s.DownloadFileURL));
    ShowNumber(ui_->DownloadSize, s.DownloadFileSize);
    ui_->FTPHost->setText(ToText(s.FTPHost));
    ShowNumber(ui_->FTPPort, s.FTPPort);
    ui_->FTPUser->setText(ToText(s.FTPUser));
    ui_->FTPPass->setText(ToText(s.FTPPass));
    ui_->FTPDir->setText(ToText(s.FTPDir));
    ShowNumber(ui_->MaxKbps, s.MaxKbps);
    ShowNumber(ui_->MaxTestTime, s.MaxTestTime);
    ui_->chkDownload->setChecked(s.DoDownloadTest);
    ui_->chkUpload->setChecked(s.DoUploadTest);
    ui_->chkSaveResults->setChecked(s.SaveResults);
}

// The length limit is for typing: a longer value from the file (a download of
// 100 MB, a full scale of 100000 kbps) is shown whole, so OK does not cut it short.
void TfrmOptions::ShowNumber(QLineEdit* box, int32_t value) {
    const QString text = QString::number(value);
    for (const NumberBox& number : numberBoxes_) {
        if (number.box == box) {
            box->setMaxLength(std::max(number.typedLength, static_cast<int>(text.size())));
        }
    }
    box->setText(text);
}

// A refused write shows the error box and keeps the dialog open; TestSettings keep the
// new values either way.
void TfrmOptions::OKBtnClick() {
    StoreBoxesInTestSettings();
    PasswordWrite password = PasswordWrite::Saved;
    try {
        password = settings_.WriteTestSettings();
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
    notifier_.ShowMessage(BoxKind::Warning, kPasswordLeftOutText);
}

void TfrmOptions::CancelBtnClick() {
    reject();
}

void TfrmOptions::StoreBoxesInTestSettings() {
    TestSettingsRecord& s = TestSettings;
    StoreText(ui_->DownloadURL, s.DownloadFileURL);
    s.DownloadFileSize = ToInteger(ui_->DownloadSize, 0);
    StoreText(ui_->FTPHost, s.FTPHost);
    s.FTPPort = ToInteger(ui_->FTPPort, 0);
    StoreText(ui_->FTPUser, s.FTPUser);
    StoreText(ui_->FTPPass, s.FTPPass);
    StoreText(ui_->FTPDir, s.FTPDir);
    s.MaxKbps = ToInteger(ui_->MaxKbps, 0);
    s.MaxTestTime = ToInteger(ui_->MaxTestTime, 10);
    s.DoDownloadTest = ui_->chkDownload->isChecked();
    s.DoUploadTest = ui_->chkUpload->isChecked();
    s.SaveResults = ui_->chkSaveResults->isChecked();
}

}  // namespace quindle
