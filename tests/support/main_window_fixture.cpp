// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/main_window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <fstream>
#include <optional>

#include "core/transfer.h"
#include "tests/support/files.h"
#include "ui/options/window_settings.h"

namespace quindle::test {

int FakeShell::Open(const std::string& verb, const std::string& file, const std::string& parameters,
                    const std::string& directory, int showCommand) {
    calls.push_back({verb, file, parameters, directory, showCommand});
    if (answers.empty()) {
        return kSuccess;
    }
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

MainWindowTest::MainWindowTest()
    : programFile(folder.filePath(QStringLiteral("quindle-under-test")).toStdString()),
      settings(folder.filePath(QStringLiteral("quindle-under-test.ini")).toStdString(), protector) {
    TestSettings = TestSettingsRecord{};
    WriteProgramFile(10000);
}

MainWindowTest::~MainWindowTest() {
    window.reset();
    // A failing test must not leave the hourglass to the next one.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
}

void MainWindowTest::WriteSettings(const std::string& ini) {
    std::ofstream(settings.Path(), std::ios::binary) << ini;
}

void MainWindowTest::WriteProgramFile(uint64_t bytes) {
    programBytes = bytes;
    std::ofstream(programFile, std::ios::binary) << std::string(bytes, 'q');
}

TfrmMain& MainWindowTest::OpenWindow() {
    MainWindowDeps deps{
        *internet, *ticks, *boxes, shell, settings, programFile, FilePlacesBeside(programFile)};
    deps.version = "0.1.0";
    deps.wallClock = [this] { return wallSeconds; };
    deps.downloadSize = sizeLookup;
    window = std::make_unique<TfrmMain>(deps);
    window->show();
    return *window;
}

QLabel& MainWindowTest::Label(const char* name) const {
    return Widget<QLabel>(name);
}

std::string MainWindowTest::Text(const char* labelName) const {
    return Label(labelName).text().toStdString();
}

QAbstractButton& MainWindowTest::ToolButton(const char* actionName) const {
    auto& action = Widget<QAction>(actionName);
    auto* button =
        qobject_cast<QAbstractButton*>(Widget<QToolBar>("TBToolbar1").widgetForAction(&action));
    if (!button) {
        ADD_FAILURE() << "no button for " << actionName;
        throw std::runtime_error(actionName);
    }
    return *button;
}

void MainWindowTest::Click(const char* actionName) const {
    ToolButton(actionName).click();
    DeliverClicks();
}

void MainWindowTest::DeliverClicks() const {
    QCoreApplication::sendPostedEvents(
        window->findChild<QObject*>(QString::fromLatin1(kToolbarClicksName)), QEvent::MetaCall);
}

void MainWindowTest::PressF1() const {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &press);
}

void MainWindowTest::AdvanceClock(uint32_t ms) {
    clock.Advance(ms);
    clockMs += ms;
}

void MainWindowTest::PaceTransfers(uint64_t downBytesPerSecond, uint64_t upBytesPerSecond,
                                   bool fromFirstBlock) {
    const std::optional<uint32_t> now =
        fromFirstBlock ? std::nullopt : std::optional<uint32_t>(clockMs);
    net.onTransfer = [this, downBytesPerSecond, upBytesPerSecond, start = now]() mutable {
        if (!start) {
            start = clockMs;
        }
        // The clock stands where the block now being moved will have arrived.
        const std::string& operation = net.log.back();
        uint64_t ms = *start;
        if (downBytesPerSecond > 0) {
            const uint64_t block = operation == "read" ? net.chunk : 0;
            ms += std::min(net.readOffset + block, net.bodySize) * 1000 / downBytesPerSecond;
        }
        if (upBytesPerSecond > 0) {
            const uint64_t block = operation.starts_with("write:") ? kBlockSize : 0;
            ms += std::min(net.bytesWritten + block, programBytes) * 1000 / upBytesPerSecond;
        }
        if (ms > clockMs) {
            AdvanceClock(static_cast<uint32_t>(ms - clockMs));
        }
    };
}

void MainWindowTest::ClickDuringPump(const char* actionName) {
    QTimer::singleShot(0, window.get(), [this, actionName] { Click(actionName); });
}

bool MainWindowTest::IsIdle() const {
    // In the language of the run.
    return Widget<QAction>("StartBtn").text() ==
               QCoreApplication::translate("quindle::TfrmMain", "Start Test") &&
           Widget<QAction>("ConfigBtn").isEnabled() && Widget<QAction>("ViewLogBtn").isEnabled() &&
           Widget<QAction>("HelpBtn").isEnabled() && !window->Running() &&
           QApplication::overrideCursor() == nullptr;
}

std::string MainWindowTest::File(const std::string& name) const {
    return folder.filePath(QString::fromStdString(name)).toStdString();
}

bool MainWindowTest::FileExists(const std::string& name) const {
    return QFileInfo::exists(QString::fromStdString(File(name)));
}

std::string MainWindowTest::ReadFile(const std::string& name) const {
    return ReadText(File(name));
}

}  // namespace quindle::test
