#include "tests/ui_options/options_fixture.h"

#include <QApplication>
#include <algorithm>

#include "core/globals.h"

namespace quindle::test {
namespace {

// One application object for the whole test program, as the widgets need.
class QtApplicationEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

  private:
    int argc_ = 1;
    char name_[17] = "ui_options_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

OptionsDialogTest::OptionsDialogTest()
    : settings(folder.filePath(QStringLiteral("quindle.ini")).toStdString(), protector) {
    TestSettings = TestSettingsRecord{};
    dialog = std::make_unique<TfrmOptions>(settings, notifier, nullptr);
}

std::string OptionsDialogTest::SettingsPath() const {
    return settings.Path();
}

QLineEdit* OptionsDialogTest::Box(const char* name) const {
    auto* box = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
}

int OptionsDialogTest::Beeps() const {
    return static_cast<int>(
        std::count(notifier.events.begin(), notifier.events.end(), std::string("beep:default")));
}

}  // namespace quindle::test
