#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "core/settings_file.h"
#include "platform/secret_protector.h"
#include "tests/support/fakes.h"
#include "ui/options/tfrm_options.h"

namespace quindle::test {

// Marks a protected password with a prefix; enough for the dialog, which never sees it.
class PrefixProtector final : public SecretProtector {
  public:
    std::optional<std::string> Protect(const std::string& secret) override {
        return "protected:" + secret;
    }
    bool IsProtected(const std::string& stored) const override {
        return stored.starts_with("protected:");
    }
    std::optional<std::string> Unprotect(const std::string& stored) override {
        return stored.substr(std::string("protected:").size());
    }
};

// A dialog over a settings file in a fresh temporary directory, with TestSettings
// cleared before each test.
class OptionsDialogTest : public ::testing::Test {
  protected:
    OptionsDialogTest();

    std::string SettingsPath() const;
    QLineEdit* Box(const char* name) const;
    int Beeps() const;

    QTemporaryDir folder;
    PrefixProtector protector;
    RecordingNotifier notifier;
    SettingsFile settings;
    std::unique_ptr<TfrmOptions> dialog;
};

}  // namespace quindle::test
