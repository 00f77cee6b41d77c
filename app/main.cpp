// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program: the options; then either the run without a window, or module
// start-up, the application, the main window and the hidden options dialog, the
// message loop, module shut-down.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "adapters/curl/content_length.h"
#include "adapters/curl/curl_internet_client.h"
#include "adapters/curl/metrics_push.h"
#include "adapters/posix/steady_tick_counter.h"
#include "adapters/posix/stop_signals.h"
#include "adapters/qt_core/qt_user_locale.h"
#include "adapters/qt_core/translated_text.h"
#include "adapters/qt_core/translations.h"
#include "adapters/qt_dbus/freedesktop_notifier.h"
#include "adapters/qt_widgets/qt_notifier.h"
#include "adapters/qt_widgets/qt_shell.h"
#include "adapters/sodium/sodium_secret_protector.h"
#include "base/file_io.h"
#include "base/program_paths.h"
#include "core/abandoned_upload.h"
#include "core/settings_file.h"
#include "headless/command_line.h"
#include "headless/headless_run.h"
#include "headless/result_formats.h"
#include "headless/settings_command.h"
#include "help/help_system.h"
#include "help/html_help_support.h"
#include "serve/serve_main.h"
#include "ui/close_on_signal.h"
#include "ui/options/tfrm_options.h"
#include "ui/quindle_application.h"
#include "ui/tfrm_main.h"

namespace {

quindle::InternetClient* exitClient = nullptr;
quindle::TickCounter* exitClock = nullptr;

// Qt ends the process with exit() when the display goes away, from inside the pump
// of a running test: the upload's own delete never comes. Exit handlers still run,
// so this one deletes the partial remote file.
void DeleteAbandonedUploadAtExit() {
    if (exitClient && exitClock) {
        quindle::DeleteAbandonedUpload(*exitClient, *exitClock);
    }
}

int RunApplication(int& argc, char** argv, const quindle::CommandLine& line) {
    // Before the application object, so that a signal during its start is held too.
    quindle::StopSignals stopSignals;
    const auto application = quindle::QuindleApplication::Start(argc, argv);

    quindle::QtNotifier notifier;
    application->SetErrorNotifier(&notifier);
    quindle::QtShell shell;
    quindle::CurlInternetClient client;
    quindle::SteadyTickCounter clock;
    // Registered after the client has started curl (and the TLS library, which
    // cleans up in an exit handler of its own), so this one runs before that.
    exitClient = &client;
    exitClock = &clock;
    std::atexit(&DeleteAbandonedUploadAtExit);
    quindle::SodiumSecretProtector protector(quindle::DefaultSecretKeyPath());
    const std::string programFile = quindle::ProgramFile();
    const quindle::FilePlaces files = quindle::FilePlacesOf(line, programFile);
    quindle::SettingsFile settings(files.settingsFile, protector, !files.besideProgram);

    quindle::FreedesktopNotifier desktop;
    quindle::MainWindowDeps deps{client,   clock,       notifier, shell,
                                 settings, programFile, files,    QUINDLE_VERSION};
    deps.desktopNotifier = &desktop;
    deps.downloadSize = &quindle::FetchContentLength;
    quindle::TfrmMain frmMain(deps);
    quindle::TfrmOptions frmOptions(settings, notifier, &frmMain, &quindle::FetchContentLength);
    frmMain.SetOptionsDialog(&frmOptions);
    QObject::connect(
        &frmOptions, &quindle::TfrmOptions::HelpRequested, &frmOptions,
        [](int context) { quindle::help::HelpSystem::Instance().ContextHelp(context); });
    quindle::CloseOnStopSignals(stopSignals, frmMain);
    frmMain.show();
    const int status = QApplication::exec();
    application->SetErrorNotifier(nullptr);
    exitClient = nullptr;
    exitClock = nullptr;
    return status;
}

// quindle --run, its adapters made here: the stop signals first, so that a signal from
// then on waits for the run to stop cleanly.
int RunWithoutAWindow(const quindle::CommandLine& line, bool stdoutClosed) {
    quindle::StopSignals stopSignals;
    quindle::CurlInternetClient client;
    quindle::SteadyTickCounter clock;
    quindle::QtUserLocale locale;
    quindle::SodiumSecretProtector protector(quindle::DefaultSecretKeyPath());
    return quindle::RunHeadless(line, QUINDLE_VERSION, stdoutClosed,
                                {stopSignals, client, clock, locale, protector,
                                 &quindle::FetchContentLength, &quindle::PushMetrics});
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file (the signal pipe included).
    const int missingDescriptors = quindle::OpenMissingStandardDescriptors();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The far end has options of its own and never a window.
    if (quindle::AskedToServe(arguments)) {
        quindle::StopSignals stopSignals;
        return quindle::ServeMain(arguments, stopSignals);
    }
    // Before the first text of the command line is made; the window installs them again.
    quindle::LoadTranslations(quindle::TranslationsFolderOf(quindle::ProgramFile()));
    const quindle::CommandLine line = quindle::ParseCommandLine(arguments);
    if (!line.error.empty()) {
        quindle::PrintUsageError(line.error);
        return quindle::kUsageError;
    }
    if (line.help) {
        std::fputs(quindle::UsageText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("quindle %s\n", QUINDLE_VERSION);
        return 0;
    }
    if (line.set || line.settingToGet) {
        quindle::SodiumSecretProtector protector(quindle::DefaultSecretKeyPath());
        return line.set ? quindle::SetSettings(line, protector, &quindle::FetchContentLength)
                        : quindle::GetSetting(line, protector);
    }
    if (line.csvHeader && !line.run) {
        std::fputs(quindle::CsvHeader().c_str(), stdout);
        return 0;
    }
    if (line.run) {
        return RunWithoutAWindow(line, (missingDescriptors & (1 << STDOUT_FILENO)) != 0);
    }
    quindle::help::HtmlHelpStartup();
    const int status = RunApplication(argc, argv, line);
    quindle::help::HtmlHelpShutdown();
    return status;
}
