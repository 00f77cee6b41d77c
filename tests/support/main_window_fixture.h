// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QTemporaryDir>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "help/help_system.h"
#include "platform/shell.h"
#include "tests/support/fake_internet.h"
#include "tests/support/fakes.h"
#include "ui/tfrm_main.h"

class QAbstractButton;
class QLabel;

namespace quindle::test {

// Answers each open with the next scripted status (success once they run out) and
// records what it was asked.
class FakeShell final : public Shell {
  public:
    int Open(const std::string& verb, const std::string& file, const std::string& parameters,
             const std::string& directory, int showCommand) override;

    struct Call {
        std::string verb, file, parameters, directory;
        int showCommand = 0;
    };
    std::vector<Call> calls;
    std::vector<int> answers;
};

// An options dialog that counts its showings and closes at once.
class CountingDialog final : public QDialog {
  public:
    void setVisible(bool visible) override {
        shown += visible ? 1 : 0;
        QDialog::setVisible(false);
    }
    int shown = 0;
};

// Sees every context request the help system offers its first viewer, and declines.
class RecordingHelpTester final : public help::WinHelpTester {
  public:
    bool CanShowALink(const std::string&, const std::string&) override { return false; }
    bool CanShowTopic(const std::string&, const std::string&) override { return false; }
    bool CanShowContext(int context, const std::string& fileName) override {
        requests.push_back(std::to_string(context) + " " + fileName);
        return false;
    }
    std::string GetHelpPath() override { return {}; }
    std::string GetDefaultHelpFile() override { return {}; }

    std::vector<std::string> requests;  // "<context> <file>"
};

// The real main window in a fresh folder that plays the program directory, with the
// fake internet, a clock the test moves, recorded boxes and a fake shell.
class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest();
    ~MainWindowTest() override;

    void WriteSettings(const std::string& ini);
    // The upstream test sends this file.
    void WriteProgramFile(uint64_t bytes);
    TfrmMain& OpenWindow();

    QLabel& Label(const char* name) const;
    std::string Text(const char* labelName) const;
    QAbstractButton& ToolButton(const char* actionName) const;
    // The click, then its handler, as the event loop runs it once the click has
    // returned: a run is over when this returns (unless it is stopped from inside).
    void Click(const char* actionName) const;
    // Runs the handlers of Start's and Configure's clicks made so far (by keys, say).
    void DeliverClicks() const;
    // F1 sent to the window, as the keyboard sends it.
    void PressF1() const;
    template <typename T>
    T& Widget(const char* name) const {
        auto* widget = window->findChild<T*>(QString::fromLatin1(name));
        if (!widget) {
            ADD_FAILURE() << "no widget " << name;
            throw std::runtime_error(name);
        }
        return *widget;
    }

    // Moves the fake clock so that the body arrives at downBytesPerSecond and the
    // program file leaves at upBytesPerSecond; each block takes its share of time.
    // fromFirstBlock: the times count from the first block moved, not from now (what
    // comes before it, such as the latency probes at rest, takes time of its own).
    void PaceTransfers(uint64_t downBytesPerSecond, uint64_t upBytesPerSecond,
                       bool fromFirstBlock = false);
    void AdvanceClock(uint32_t ms);
    // Clicks the toolbar button from inside the next pump, as a user's click arrives.
    void ClickDuringPump(const char* actionName);

    bool IsIdle() const;
    std::string File(const std::string& name) const;
    bool FileExists(const std::string& name) const;
    std::string ReadFile(const std::string& name) const;

    QTemporaryDir folder;
    std::string programFile;
    uint64_t programBytes = 0;
    FakeInternet net;
    FakeClock clock;
    uint32_t clockMs = 0;
    // The time of day the window's runs start at (seconds since the epoch).
    int64_t wallSeconds = static_cast<int64_t>(std::time(nullptr));
    RecordingNotifier notifier;
    FakeShell shell;
    PrefixProtector protector;
    SettingsFile settings;
    // What the window's transfers go through; a test may swap in the real client.
    InternetClient* internet = &net;
    TickCounter* ticks = &clock;
    // Where the window's boxes go; a test may swap in the real ones.
    Notifier* boxes = &notifier;
    // How the window asks a server for a download's size; none, unless a test says.
    ContentLengthLookup sizeLookup;
    std::unique_ptr<TfrmMain> window;
};

}  // namespace quindle::test
