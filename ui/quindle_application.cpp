#include "ui/quindle_application.h"

#include <exception>

#include "core/application_error.h"

namespace quindle {

QuindleApplication::QuindleApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name only: a display name set here would be appended by the platform to the
    // caption of every window ("Configure — Quindle"); each window carries its own.
    setApplicationName(QStringLiteral("Quindle"));
}

bool QuindleApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (notifier_) {
            ReportApplicationError(*notifier_, error);
        }
    }
    return false;
}

}  // namespace quindle
