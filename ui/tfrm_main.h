// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "adapters/qt_core/qt_user_locale.h"
#include "base/program_paths.h"
#include "base/user_text.h"
#include "core/stop_request.h"
#include "core/transfer.h"
#include "platform/content_length_lookup.h"

class QAction;
class QDialog;

namespace Ui {
class TfrmMain;
}

namespace quindle {

class DesktopNotifier;
class InternetClient;
class Notifier;
class RunViews;
class SettingsFile;
class Shell;
class TickCounter;

// Everything the main window works with; tests hand in fakes.
struct MainWindowDeps {
    InternetClient& client;
    TickCounter& clock;
    Notifier& notifier;
    Shell& shell;
    SettingsFile& settings;
    // The file the upstream test sends; the help file is found in its directory.
    std::string programFile;
    // Where the log and the history are written (the settings file is the one above).
    FilePlaces files;
    std::string version = {};  // the program's, for the history's records
    // The time of day, in seconds since the epoch: when a run started, and what the
    // History's ranges count back from.
    std::function<int64_t()> wallClock = [] { return static_cast<int64_t>(std::time(nullptr)); };
    // Tells the desktop of a run that ended while the window was not the active one;
    // none: nothing is told.
    DesktopNotifier* desktopNotifier = nullptr;
    // Asks the server for the size of a download that has none (as Configure does);
    // none: such a download is skipped.
    ContentLengthLookup downloadSize = {};
};

// The address the footer opens.
inline constexpr const char* kHomeAddress = "https://github.com/quindle/quindle";

// The object that Start's and Configure's clicks are queued on (tests deliver them).
inline constexpr const char* kToolbarClicksName = "toolbarClicks";

// The main window with the test-run controller. A run happens inside StartBtnClick
// and pumps events after each block, so the Stop click, F1 and the close box are
// handled while it is still on the stack.
class TfrmMain : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kHelpContext = 1000;
    // The warning when the stored FTP password cannot be opened (no usable key).
    static constexpr const char* kPasswordUnreadableText = QUINDLE_TEXT(
        "The FTP password cannot be opened: the key file that protects it must be a "
        "private file of your own. The upload test is skipped until the password is "
        "typed again in Configure.");
    // The idle status line while no test can run with the settings.
    static constexpr const char* kConfigureHintText =
        QT_TR_NOOP("Click Configure to choose a server.");

    explicit TfrmMain(const MainWindowDeps& deps, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The Configure dialog; not owned. Without one, Configure does nothing.
    void SetOptionsDialog(QDialog* dialog) { optionsDialog_ = dialog; }

    // Reads the settings and shapes the window. The saved position is applied only
    // when applyPosition is set (at creation), so confirming the dialog does not
    // move the window.
    void LoadOptions(bool applyPosition);

    void StartBtnClick();
    void ConfigBtnClick();
    void ViewLogBtnClick();
    void HelpBtnClick();
    void CopyRightPanelClick();
    // The views of past runs, from the context menu, Ctrl+H and Ctrl+D, and a click on
    // a result panel (its direction's Details).
    void ShowHistory();
    void ShowLastRunDetails();
    RunViews& Views() { return *views_; }

    // Opens a file with its associated application; warns when that fails. Returns
    // the shell's status of the last attempt (above 32 is success).
    int ShellOpenFile(const std::string& fileName, const std::string& parameters,
                      const std::string& directory, int showCommand);

    std::string LogFilePath() const;
    bool Running() const { return state_ != State::Idle; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    enum class State {
        Idle,
        Running,   // a run is on the stack; the button reads "Stop Test"
        Stopping,  // the user stopped it; the run is still unwinding
    };

    void FormCreate();
    void FormClose();
    void FormKeyDown(int key);
    void FormMouseMove();
    void CopyRightPanelMouseMove();

    void RunTests();
    void WarnIfPasswordUnreadable();
    void RunBothTests();
    void StopRun(bool tellUser);
    void ShowStartCaption(bool running);  // caption, description and picture
    void SetToolsEnabled(bool enabled);
    void ReturnToIdle();
    void SetClientHeight(int height);
    void ApplyFonts();
    void FitToolbarButtons();
    void ApplyIcons();
    void SetFooterColour(bool lit);
    void SetUpKeyboard();
    void DescribeForScreenReaders();
    QWidget& StartButton() const;
    bool ActivatedByKey(QObject* watched, QEvent* event);
    void ShapeWindow();
    void ShowIdleHint();
    void ClearIdleHint();
    void PlaceWindow(int32_t savedLeft, int32_t savedTop);
    void SetUpViews();
    bool OpenedViewFromPanel(QObject* watched, QEvent* event);
    void ShowViewsMenu(const QPoint& where, const QWidget* panel);

    std::unique_ptr<Ui::TfrmMain> ui_;
    MainWindowDeps deps_;
    std::unique_ptr<RunViews> views_;
    QAction* historyAction_ = nullptr;
    QAction* detailsAction_ = nullptr;
    QDialog* optionsDialog_ = nullptr;
    QtUserLocale locale_;
    StopRequest stop_;  // the Stop click's, for the run in progress
    State state_ = State::Idle;
    bool closeWhenIdle_ = false;
    bool toldPasswordUnreadable_ = false;
    qreal zoom_ = 1.0;
    bool footerLit_ = true;
    bool refocusStart_ = false;
    bool focusGiven_ = false;  // the desktop's font against the standard one
};

}  // namespace quindle
