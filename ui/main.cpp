// The program: module start-up, the application, the main window and the hidden
// options dialog, the message loop, module shut-down.

#include "adapters/curl/curl_internet_client.h"
#include "adapters/sodium/sodium_secret_protector.h"
#include "adapters/steady_tick_counter.h"
#include "core/program_paths.h"
#include "core/settings_file.h"
#include "help/help_system.h"
#include "help/html_help_support.h"
#include "ui/adapters/qt_notifier.h"
#include "ui/adapters/qt_shell.h"
#include "ui/options/tfrm_options.h"
#include "ui/quindle_application.h"
#include "ui/tfrm_main.h"

namespace {

int RunApplication(int& argc, char** argv) {
    quindle::QuindleApplication application(argc, argv);

    quindle::QtNotifier notifier;
    application.SetErrorNotifier(&notifier);
    quindle::QtShell shell;
    quindle::CurlInternetClient client;
    quindle::SteadyTickCounter clock;
    quindle::SodiumSecretProtector protector(quindle::DefaultSecretKeyPath());
    const std::string programFile = quindle::ProgramFile();
    const quindle::FilePlaces files = quindle::ChooseFilePlaces(programFile);
    quindle::SettingsFile settings(files.settingsFile, protector, !files.besideProgram);

    quindle::TfrmMain frmMain({client, clock, notifier, shell, settings, programFile, files});
    quindle::TfrmOptions frmOptions(settings, notifier, &frmMain);
    frmMain.SetOptionsDialog(&frmOptions);
    QObject::connect(
        &frmOptions, &quindle::TfrmOptions::HelpRequested, &frmOptions,
        [](int context) { quindle::help::HelpSystem::Instance().ContextHelp(context); });
    frmMain.show();
    const int status = QApplication::exec();
    application.SetErrorNotifier(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    quindle::help::HtmlHelpStartup();
    const int status = RunApplication(argc, argv);
    quindle::help::HtmlHelpShutdown();
    return status;
}
