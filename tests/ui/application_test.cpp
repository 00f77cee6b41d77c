// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The general error handler: an exception thrown while an event is handled is shown
// in the error box, and the event loop carries on.

#include <gtest/gtest.h>

#include <QTimer>
#include <memory>
#include <stdexcept>

#include "core/settings_file.h"
#include "tests/support/fakes.h"
#include "ui/quindle_application.h"

namespace quindle::test {
namespace {

QuindleApplication* application = nullptr;

class ApplicationEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override {
        application_ = std::make_unique<QuindleApplication>(argc_, argv_);
        application = application_.get();
    }
    void TearDown() override {
        application = nullptr;
        application_.reset();
    }

  private:
    int argc_ = 1;
    char name_[22] = "ui_application_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QuindleApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

TEST(QuindleApplication, IsTitledQuindle) {
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Quindle"));
}

TEST(QuindleApplication, AnErrorInAnEventHandlerIsShownAndTheLoopGoesOn) {
    RecordingNotifier notifier;
    application->SetErrorNotifier(&notifier);
    QObject context;
    bool laterTimerRan = false;
    QTimer::singleShot(0, &context, [] { throw SettingsWriteError("/opt/quindle/quindle.ini"); });
    QTimer::singleShot(0, &context, [] { throw std::runtime_error("Out of memory"); });
    QTimer::singleShot(5, &context, [&] {
        laterTimerRan = true;
        QApplication::quit();
    });
    QTimer::singleShot(2000, &context, [] { QApplication::quit(); });  // bounded
    QApplication::exec();
    application->SetErrorNotifier(nullptr);

    EXPECT_TRUE(laterTimerRan);
    EXPECT_EQ(notifier.events,
              (std::vector<std::string>{"box:error:Unable to write to /opt/quindle/quindle.ini.",
                                        "box:error:Out of memory."}));
}

}  // namespace
}  // namespace quindle::test
