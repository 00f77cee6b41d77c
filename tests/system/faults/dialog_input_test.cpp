// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the options dialog is given by pasting, at the longest the boxes take and as
// zeros, then a run with it through the real window: no crash, no hang, the boxes
// and labels the settings call for, and nothing left on the server.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "tests/support/real_window_fixture.h"
#include "tests/support/test_servers.h"
#include "ui/options/tfrm_options.h"

namespace quindle::test {
namespace {

constexpr char kAnyRate[] = "*";  // a rate above zero
constexpr char kZeroRate[] = "0 Kbits/sec";
constexpr char kServersPort[] = "$PORT";

struct DialogInput {
    const char* name;
    // Pasted into the number boxes; kServersPort stands for the FTP server's port.
    const char* downloadSize;
    const char* ftpPort;
    const char* maxKbps;
    const char* maxTestTime;
    bool downloadWarning;  // the file is smaller than the size asked for
    const char* kbpsDown;
    const char* kbpsUp;
};

void PrintTo(const DialogInput& c, std::ostream* out) {
    *out << c.name;
}

const DialogInput kInputs[] = {
    // A port of 0 skips the upload; both bars have no scale. A size of 0 no longer skips
    // the download: the run asks the server for the size, as Configure does, and reads
    // one block in the time of 0.
    {"ZerosEverywhere", "0", "0", "0", "0", false, kAnyRate, kZeroRate},
    // No time: the download reads one block and the upload sends nothing.
    {"NoTimeAndNoScale", "1000000", kServersPort, "0", "0", false, kAnyRate, kZeroRate},
    {"LongestValues", "999999999999", kServersPort, "99999999", "99", true, kAnyRate, kAnyRate},
    // Text that is no number: size and scale 0, the time limit 10 s; the size is then
    // the server's.
    {"PastedJunk", "12abc", kServersPort, "x", "abc", false, kAnyRate, kAnyRate},
    // Each box keeps as many characters as it takes by typing.
    {"PastedPastTheLength", "1234567890123", kServersPort, "999999999", "123", true, kAnyRate,
     kAnyRate},
};

class DialogInputTest : public RealWindowTest, public ::testing::WithParamInterface<DialogInput> {
  protected:
    QLineEdit& Box(const char* name) {
        auto* box = options->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(box, nullptr) << name;
        return *box;
    }
    void Paste(const char* name, const std::string& text) {
        Box(name).selectAll();
        QApplication::clipboard()->setText(QString::fromStdString(text));
        Box(name).paste();
    }
    void Type(const char* name, const std::string& text) {
        Box(name).setText(QString::fromStdString(text));
    }

    std::unique_ptr<TfrmOptions> options;
};

TEST_P(DialogInputTest, RunsAsTheSettingsSayWithoutFaultOrHang) {
    QUINDLE_NEED_TEST_SERVERS(servers);
    const DialogInput& c = GetParam();
    Apply("[Misc]\nMaxTestTime=2\n");
    options = std::make_unique<TfrmOptions>(settings, notifier, window.get());
    window->SetOptionsDialog(options.get());
    const std::string port = std::to_string(servers.ftpPort);
    QTimer::singleShot(0, options.get(), [&] {
        Type("DownloadURL", servers.Http("/files/1m.bin"));
        Type("FTPHost", "127.0.0.1");
        Type("FTPUser", servers.ftpUser);
        Type("FTPPass", servers.ftpPassword);
        Paste("DownloadSize", c.downloadSize);
        Paste("FTPPort", c.ftpPort == std::string(kServersPort) ? port : c.ftpPort);
        Paste("MaxKbps", c.maxKbps);
        Paste("MaxTestTime", c.maxTestTime);
        for (const char* check : {"chkDownload", "chkUpload"}) {
            options->findChild<QCheckBox*>(QString::fromLatin1(check))->setChecked(true);
        }
        options->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    QTimer guard;  // a dialog that does not close fails the test instead of hanging it
    QObject::connect(&guard, &QTimer::timeout, options.get(), [&] { options->done(-1); });
    guard.start(2000);
    Click("ConfigBtn");
    guard.stop();
    ASSERT_EQ(options->result(), QDialog::Accepted);

    const VisibleOutcome seen = Run();
    const std::vector<std::string> warning = {
        "beep:exclamation",
        "box:warning:Unable to download entire file. Results may be inaccurate."};
    EXPECT_EQ(seen.events, c.downloadWarning ? warning : std::vector<std::string>{});
    for (const auto& [shown, expected] :
         {std::pair{seen.kbpsDown, c.kbpsDown}, std::pair{seen.kbpsUp, c.kbpsUp}}) {
        if (expected == std::string(kAnyRate)) {
            EXPECT_NE(shown, kZeroRate);
            EXPECT_TRUE(shown.ends_with("bits/sec")) << shown;
        } else {
            EXPECT_EQ(shown, expected);
        }
    }
    EXPECT_EQ(seen.status, "Testing Complete.");
    EXPECT_LT(seen.took, std::chrono::milliseconds(3000));
    EXPECT_FALSE(std::filesystem::exists(servers.ftpRoot + "/" + remoteName));
    EXPECT_TRUE(IsIdle());
}

INSTANTIATE_TEST_SUITE_P(Inputs, DialogInputTest, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quindle::test
