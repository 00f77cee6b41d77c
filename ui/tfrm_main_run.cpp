// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's side of a run: the Start / Stop button, the window's elements
// that the run controller drives, and the log viewer.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "adapters/qt_core/translated_text.h"
#include "core/run_controller.h"
#include "core/run_notice.h"
#include "core/run_record.h"
#include "core/settings_file.h"
#include "platform/desktop_notifier.h"
#include "platform/notifier.h"
#include "platform/shell.h"
#include "ui/accessible_values.h"
#include "ui/options/window_settings.h"
#include "ui/qt_progress_view.h"
#include "ui/tfrm_main.h"
#include "ui/views/run_views.h"
#include "ui_tfrm_main.h"

namespace quindle {

namespace {

// The hourglass for the length of one handler, restored on every path.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The window's labels and bars as the run controller drives them.
class WindowRunDisplay final : public RunDisplay {
  public:
    WindowRunDisplay(QWidget& window, Ui::TfrmMain& ui, const StopRequest& stop, TickCounter& clock)
        : window_(window), ui_(ui), stop_(stop), clock_(clock) {}

    void ClearResults() override {
        for (QLabel* label : {ui_.lblKbpsDown, ui_.lblKBsDown, ui_.lblKbpsUp, ui_.lblKBsUp}) {
            ClearText(*label);
            label->setToolTip({});
        }
    }
    void ShowStatus(const std::string& text) override {
        ui_.lblStatus->setText(Translated(text));
        window_.repaint();
    }
    ProgressView& ProgressOf(Direction direction) override {
        const bool up = direction == Direction::Upload;
        view_.emplace(*ui_.ProgressBar, up ? *ui_.UpSpeedBar : *ui_.DownSpeedBar,
                      up ? *ui_.UpMaxLbl : *ui_.DownMaxLbl, *ui_.TestTimeLbl, stop_, clock_);
        return *view_;
    }
    void Pump() override { QCoreApplication::processEvents(); }
    void ShowResult(Direction direction, const std::string& bitRate,
                    const std::string& byteRate) override {
        const bool up = direction == Direction::Upload;
        (up ? ui_.lblKbpsUp : ui_.lblKbpsDown)->setText(Text(bitRate));
        (up ? ui_.lblKBsUp : ui_.lblKBsDown)->setText(Text(byteRate));
    }
    void ClearTimeLeft() override { ClearText(*ui_.TestTimeLbl); }

  private:
    QWidget& window_;
    Ui::TfrmMain& ui_;
    const StopRequest& stop_;
    TickCounter& clock_;
    std::optional<QtProgressView> view_;
};

// Blanks and control characters off both ends.
std::string Trimmed(const std::string& text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    while (end > begin && blank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

void TfrmMain::StartBtnClick() {
    switch (state_) {
        case State::Stopping:
            return;  // the stopped run is still unwinding
        case State::Running:
            StopRun(true);
            return;
        case State::Idle:
            if (!closeWhenIdle_) {
                RunTests();
            }
            return;
    }
}

// Said once a session, before the first run it concerns: otherwise the upload is
// skipped without a word.
void TfrmMain::WarnIfPasswordUnreadable() {
    if (toldPasswordUnreadable_ || !TestSettings.DoUploadTest ||
        !deps_.settings.PasswordUnreadable()) {
        return;
    }
    toldPasswordUnreadable_ = true;
    deps_.notifier.Beep(BeepKind::Exclamation);
    deps_.notifier.ShowMessage(BoxKind::Warning, {kPasswordUnreadableText, {}}, {});
}

void TfrmMain::RunTests() {
    ClearIdleHint();  // the run writes its own texts
    WarnIfPasswordUnreadable();
    WaitCursor hourglass;
    SetToolsEnabled(false);
    state_ = State::Running;
    try {
        RunBothTests();
    } catch (...) {
        // The error box comes from the application's handler; the window must not
        // stay stuck in a run that has ended.
        ReturnToIdle();
        throw;
    }
    ReturnToIdle();
}

void TfrmMain::RunBothTests() {
    ShowStartCaption(true);
    WindowRunDisplay display(*this, *ui_, stop_, deps_.clock);
    const int64_t startedAt = deps_.wallClock();
    const RunOutcome run =
        quindle::RunBothTests(TestSettings, stop_,
                              {deps_.client, deps_.clock, deps_.notifier, locale_,
                               deps_.programFile, deps_.files, deps_.downloadSize},
                              display);
    // The latency of each direction, where it was measured, on its results.
    for (const auto& [outcome, labels] :
         {std::pair{&run.download, std::pair{ui_->lblKbpsDown, ui_->lblKBsDown}},
          std::pair{&run.upload, std::pair{ui_->lblKbpsUp, ui_->lblKBsUp}}}) {
        const QString sentence =
            Text(LatencySentence(outcome->idle, outcome->loaded, &TranslatedUtf8));
        for (QLabel* label : {labels.first, labels.second}) {
            label->setToolTip(sentence);
            TellDescriptionChanged(*label);
        }
        TellDescriptionChanged(*labels.first->parentWidget());
    }
    if (deps_.desktopNotifier != nullptr && !isActiveWindow()) {
        const RunNotice notice = RunNoticeOf(run, &TranslatedUtf8);
        deps_.desktopNotifier->Notify(notice.summary, notice.body);
    }
    const RunRecord record = RecordOf(run, startedAt, deps_.version);
    const bool kept = AppendToHistory(deps_.files, record);
    // After the append, so that an open History reads this run too.
    views_->RunEnded(JsonLine(record));
    if (!kept) {
        deps_.notifier.Beep(BeepKind::Exclamation);
        deps_.notifier.ShowMessage(
            BoxKind::Warning,
            {QUINDLE_TEXT("The run could not be added to the history file \"%1\"."),
             {deps_.files.historyFile}},
            {});
    }
}

void TfrmMain::StopRun(bool tellUser) {
    WaitCursor hourglass;
    // Until the run has unwound, the button does nothing.
    state_ = State::Stopping;
    ShowStartCaption(false);
    // A keyboard user who stopped the run finds the button under the focus again.
    refocusStart_ = StartButton().hasFocus();
    ui_->StartBtn->setEnabled(false);
    stop_.Request();
    if (tellUser) {
        ui_->lblStatus->setText(tr("Test cancelled."));
        deps_.notifier.Beep(BeepKind::Asterisk);
        deps_.notifier.ShowMessage(BoxKind::Information,
                                   {QUINDLE_TEXT("The speed test was cancelled."), {}}, {});
    }
    ui_->DownSpeedBar->setValue(0);
    ui_->UpSpeedBar->setValue(0);
    ClearText(*ui_->TestTimeLbl);
}

void TfrmMain::ReturnToIdle() {
    ui_->ProgressBar->setValue(0);
    ShowStartCaption(false);
    ui_->StartBtn->setEnabled(TestSettings.DoDownloadTest || TestSettings.DoUploadTest);
    SetToolsEnabled(true);
    if (std::exchange(refocusStart_, false) && ui_->StartBtn->isEnabled()) {
        StartButton().setFocus(Qt::OtherFocusReason);
    }
    state_ = State::Idle;
    if (closeWhenIdle_) {
        close();
    }
}

// The caption and the hint (which screen readers read as the button's description)
// say what the button does now.
void TfrmMain::ShowStartCaption(bool running) {
    ui_->StartBtn->setToolTip(running ? tr("Stop the speed test") : tr("Start the speed test"));
    // Qt tells no change of a hint; readers keep what they read until told. Told before
    // the new caption, so that a reader that reads the button on its new name reads the
    // new description too.
    TellDescriptionChanged(StartButton());
    ui_->StartBtn->setText(running ? tr("Stop Test") : tr("Start Test"));
    // The button's picture says what a click does now.
    ui_->StartBtn->setIcon(
        QIcon(running ? QStringLiteral(":/icons/stop.png") : QStringLiteral(":/icons/start.png")));
}

void TfrmMain::SetToolsEnabled(bool enabled) {
    ui_->ConfigBtn->setEnabled(enabled);
    ui_->HelpBtn->setEnabled(enabled);
    ui_->ViewLogBtn->setEnabled(enabled);
}

std::string TfrmMain::LogFilePath() const {
    return deps_.files.logFile;
}

void TfrmMain::ViewLogBtnClick() {
    if (state_ != State::Idle || closeWhenIdle_) {
        return;
    }
    const std::string path = LogFilePath();
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        ShellOpenFile(path, "", "", 5);
    } else {
        deps_.notifier.Beep(BeepKind::Asterisk);
        deps_.notifier.ShowMessage(BoxKind::Information,
                                   {QUINDLE_TEXT("The log file could not be found."), {}}, {});
    }
}

int TfrmMain::ShellOpenFile(const std::string& fileName, const std::string& parameters,
                            const std::string& directory, int showCommand) {
    int status = deps_.shell.Open("", fileName, parameters, directory, showCommand);
    if (status == Shell::kFileNotFound) {
        status = deps_.shell.Open("", Trimmed(fileName), parameters, directory, showCommand);
    }
    if (status <= 32) {
        deps_.notifier.Beep(BeepKind::Exclamation);
        deps_.notifier.ShowMessage(
            BoxKind::Warning,
            {QUINDLE_TEXT("The specified file \"%1\" could not be opened (Status: %2)."),
             {fileName, std::to_string(status)}},
            {});
    }
    return status;
}

}  // namespace quindle
