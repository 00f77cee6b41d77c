// The program: module start-up, the application, the main window and the hidden
// options dialog, the message loop, module shut-down.

#include <QApplication>
#include <exception>

#include "adapters/curl/curl_internet_client.h"
#include "adapters/sodium/sodium_secret_protector.h"
#include "adapters/steady_tick_counter.h"
#include "core/application_error.h"
#include "core/program_paths.h"
#include "core/settings_file.h"
#include "help/html_help_support.h"
#include "ui/adapters/qt_notifier.h"
#include "ui/adapters/qt_shell.h"
#include "ui/options/tfrm_options.h"
#include "ui/tfrm_main.h"

namespace {

// No exception may cross Qt's event loop: one that reaches it is shown in the
// error box, and the program carries on.
class QuindleApplication final : public QApplication {
  public:
    QuindleApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    void SetErrorNotifier(quindle::Notifier* notifier) { notifier_ = notifier; }

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            if (notifier_) {
                quindle::ReportApplicationError(*notifier_, error);
            }
        }
        return false;
    }

  private:
    quindle::Notifier* notifier_ = nullptr;
};

int RunApplication(int& argc, char** argv) {
    QuindleApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindle"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quindle"));

    quindle::QtNotifier notifier;
    application.SetErrorNotifier(&notifier);
    quindle::QtShell shell;
    quindle::CurlInternetClient client;
    quindle::SteadyTickCounter clock;
    quindle::SodiumSecretProtector protector(quindle::DefaultSecretKeyPath());
    const std::string programFile = quindle::ProgramFile();
    quindle::SettingsFile settings(quindle::SettingsPathOf(programFile), protector);

    quindle::TfrmMain frmMain({client, clock, notifier, shell, settings, programFile});
    quindle::TfrmOptions frmOptions(settings, notifier, &frmMain);
    frmMain.SetOptionsDialog(&frmOptions);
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
