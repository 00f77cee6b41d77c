// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "base/user_text.h"
#include "core/test_settings.h"
#include "platform/content_length_lookup.h"

class QLineEdit;

namespace Ui {
class TfrmOptions;
}

namespace quindle {

class FarEndRow;

class Notifier;
class SettingsFile;

// The Configure dialog. Each showing fills it from TestSettings; OK stores the boxes in
// TestSettings, writes what the user changed to the settings file (what changed there
// meanwhile stays) and ends with Accepted, unless the Upload URL is
// one the upload cannot use or the connections typed are no count the tests take;
// Cancel, Esc and the close box end with Rejected and change nothing. With a lookup, an
// address typed while the download size is empty or 0 has that size filled in from the
// server.
class TfrmOptions : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kHelpContext = 1000;
    // The warning when OK had to leave the password out of the file (no usable key).
    static constexpr const char* kPasswordLeftOutText = QUINDLE_TEXT(
        "The FTP password was not saved: the key file that protects it cannot be "
        "used (it must be a private file of your own). Without a password the upload "
        "test is skipped.");
    // The warning when OK finds an Upload URL the upload could not use.
    static constexpr const char* kUploadURLRefusedText = QUINDLE_TEXT(
        "The Upload URL must be an ftp, ftps, sftp, http or https address with a host.");
    // The warning when OK finds a far end that names none.
    static constexpr const char* kFarEndRefusedText = QUINDLE_TEXT(
        "The far end must be HOST:PORT of quindle --serve, its http or https address, or a "
        "responsiveness configuration's https://HOST/.well-known/nq address.");
    // The warning when OK finds a count of connections the tests do not take.
    static constexpr const char* kConnectionsRefusedText =
        QUINDLE_TEXT("Connections must be a number from 0 to 32 (0 lets each test choose).");

    // How long after the last change to the address the server is asked, and how long
    // its answer is awaited.
    static constexpr std::chrono::milliseconds kSizeLookupDelay{600};
    static constexpr std::chrono::milliseconds kSizeLookupTimeout = kContentLengthTimeout;

    TfrmOptions(SettingsFile& settings, Notifier& notifier, QWidget* parent,
                ContentLengthLookup lookup = {});
    ~TfrmOptions() override;

    void setVisible(bool visible) override;

  signals:
    // F1 in the dialog: help on the dialog's topic.
    void HelpRequested(int context);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PairLabelsWithBoxes();
    void DescribeControls();
    void ShowWhichServerBoxesApply();
    bool FarEndUsable();
    void FormActivate();
    void OKBtnClick();
    void CancelBtnClick();
    bool UploadURLUsable();
    bool ConnectionsEdited() const;
    bool ConnectionsUsable();
    void RefuseBox(QLineEdit* box, const char* warning);
    void StoreBoxesInTestSettings();
    void ShowUploadLogin();
    void WarnPasswordLeftOut();
    void ShowNumber(QLineEdit* box, int64_t value);
    void DownloadURLEdited();
    void AskServerForSize();
    void ShowServerSize(const QString& url, uint64_t size);
    void AbandonSizeLookup();
    bool DownloadSizeUnset() const;

    // A digits-only box and the most characters the user may type into it.
    struct NumberBox {
        QLineEdit* box = nullptr;
        int typedLength = 0;
    };

    std::unique_ptr<Ui::TfrmOptions> ui_;
    SettingsFile& settings_;
    TestSettingsRecord shown_;  // what the boxes were filled from
    Notifier& notifier_;
    std::array<NumberBox, 6> numberBoxes_;
    bool toldPasswordLeftOut_ = false;
    ContentLengthLookup lookup_;
    QTimer urlSettled_;
    std::jthread sizeLookup_;
    FarEndRow* farEndRow_ = nullptr;
};

}  // namespace quindle
