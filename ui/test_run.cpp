// The test-run controller of the main window: the Start / Stop button, the two
// tests, the results log and the log viewer.

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <filesystem>

#include "core/globals.h"
#include "core/measure.h"
#include "core/program_paths.h"
#include "core/rate_text.h"
#include "core/results_log.h"
#include "platform/notifier.h"
#include "platform/shell.h"
#include "ui/log_clock_text.h"
#include "ui/qt_progress_view.h"
#include "ui/tfrm_main.h"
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

void TfrmMain::RunTests() {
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
    ui_->StartBtn->setText(QStringLiteral("Stop Test"));
    CancelTest = false;
    for (QLabel* label : {ui_->lblKbpsDown, ui_->lblKBsDown, ui_->lblKbpsUp, ui_->lblKBsUp}) {
        label->clear();
    }

    TransferResult result;
    if (!CancelTest && !ui_->DownGroup->isHidden()) {
        TestDownstream(result);
    }
    QCoreApplication::processEvents();
    ShowResults(result, false);
    if (!CancelTest && TestSettings.DoUploadTest) {
        TestUpstream(result);
        QCoreApplication::processEvents();
        ShowResults(result, true);
    }
    // A stopped run keeps "Test cancelled." and is not logged.
    if (!CancelTest) {
        ui_->lblStatus->setText(QStringLiteral("Testing Complete."));
    }
    ui_->TestTimeLbl->clear();
    if (TestSettings.SaveResults && !CancelTest) {
        SaveTestResults();
    }
}

void TfrmMain::StopRun(bool tellUser) {
    WaitCursor hourglass;
    // Until the run has unwound, the button does nothing.
    state_ = State::Stopping;
    ui_->StartBtn->setText(QStringLiteral("Start Test"));
    ui_->StartBtn->setEnabled(false);
    CancelTest = true;
    if (tellUser) {
        ui_->lblStatus->setText(QStringLiteral("Test cancelled."));
        deps_.notifier.Beep(BeepKind::Asterisk);
        deps_.notifier.ShowMessage(BoxKind::Information, "The speed test was cancelled.");
    }
    ui_->DownSpeedBar->setValue(0);
    ui_->UpSpeedBar->setValue(0);
    ui_->TestTimeLbl->clear();
}

void TfrmMain::ReturnToIdle() {
    ui_->ProgressBar->setValue(0);
    ui_->StartBtn->setText(QStringLiteral("Start Test"));
    ui_->StartBtn->setEnabled(TestSettings.DoDownloadTest || TestSettings.DoUploadTest);
    SetToolsEnabled(true);
    state_ = State::Idle;
    if (closeWhenIdle_) {
        close();
    }
}

void TfrmMain::SetToolsEnabled(bool enabled) {
    ui_->ConfigBtn->setEnabled(enabled);
    ui_->HelpBtn->setEnabled(enabled);
    ui_->ViewLogBtn->setEnabled(enabled);
}

void TfrmMain::TestDownstream(TransferResult& result) {
    result = {};
    if (TestSettings.DownloadFileURL.empty() || TestSettings.DownloadFileSize == 0) {
        return;
    }
    ui_->lblStatus->setText(QStringLiteral("Testing downstream speed..."));
    repaint();
    QtProgressView view(*ui_->ProgressBar, *ui_->DownSpeedBar, *ui_->DownMaxLbl, *ui_->TestTimeLbl);
    result = MeasureDownload({deps_.client, deps_.clock, deps_.notifier}, view,
                             TestSettings.DownloadFileURL,
                             static_cast<uint32_t>(TestSettings.DownloadFileSize));
}

void TfrmMain::TestUpstream(TransferResult& result) {
    result = {};
    if (TestSettings.FTPHost.empty() || TestSettings.FTPPort == 0 || TestSettings.FTPUser.empty() ||
        TestSettings.FTPPass.empty()) {
        return;
    }
    ui_->lblStatus->setText(QStringLiteral("Testing upstream speed..."));
    repaint();
    QtProgressView view(*ui_->ProgressBar, *ui_->UpSpeedBar, *ui_->UpMaxLbl, *ui_->TestTimeLbl);
    result = MeasureUpload({deps_.client, deps_.clock, deps_.notifier}, view, deps_.programFile);
}

void TfrmMain::ShowResults(const TransferResult& result, bool upstream) {
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    QLabel* bits = upstream ? ui_->lblKbpsUp : ui_->lblKbpsDown;
    QLabel* bytes = upstream ? ui_->lblKBsUp : ui_->lblKBsDown;
    bits->setText(Text(BitRateText(result.kbps, separator)));
    bytes->setText(Text(ByteRateText(result.KBps)));
}

std::string TfrmMain::LogFilePath() const {
    return deps_.files.logFile;
}

void TfrmMain::SaveTestResults() {
    const LogClockText now = LogClockTextOf(QLocale::system(), QDateTime::currentDateTime());
    LogEntryTexts texts;
    texts.date = now.date.toStdString();
    texts.time = now.time.toStdString();
    texts.downloadTested = TestSettings.DoDownloadTest;
    texts.kbpsDown = ui_->lblKbpsDown->text().toStdString();
    texts.KBsDown = ui_->lblKBsDown->text().toStdString();
    texts.uploadTested = TestSettings.DoUploadTest;
    texts.kbpsUp = ui_->lblKbpsUp->text().toStdString();
    texts.KBsUp = ui_->lblKBsUp->text().toStdString();

    const std::string path = LogFilePath();
    if (!deps_.files.besideProgram) {
        MakePrivateFoldersFor(path);  // a failure shows as the append's own
    }
    if (!AppendLogEntry(path, FormatLogEntry(texts))) {
        deps_.notifier.Beep(BeepKind::Exclamation);
        deps_.notifier.ShowMessage(
            BoxKind::Warning, "The results could not be written to the log file \"" + path + "\".");
    }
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
        deps_.notifier.ShowMessage(BoxKind::Information, "The log file could not be found.");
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
        deps_.notifier.ShowMessage(BoxKind::Warning, "The specified file \"" + fileName +
                                                         "\" could not be opened (Status: " +
                                                         std::to_string(status) + ").");
    }
    return status;
}

}  // namespace quindle
