#pragma once

#include <QApplication>

namespace quindle {

class Notifier;

// The application object with the general error handler: an exception that reaches
// the event loop is shown in the error box instead of ending the program.
class QuindleApplication final : public QApplication {
    Q_OBJECT

  public:
    QuindleApplication(int& argc, char** argv);

    // Boxes go to this notifier while it is set; without one the error is dropped.
    void SetErrorNotifier(Notifier* notifier) { notifier_ = notifier; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    Notifier* notifier_ = nullptr;
};

}  // namespace quindle
