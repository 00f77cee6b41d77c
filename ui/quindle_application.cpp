#include "ui/quindle_application.h"

#include <exception>

#include "core/application_error.h"

namespace quindle {

QuindleApplication::QuindleApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quindle"));
    setApplicationDisplayName(QStringLiteral("Quindle"));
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
