// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The help engine on a small help file compiled for the test.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>
#include <chrono>
#include <memory>
#include <string>

#include "help/engine/chm_browser.h"
#include "help/engine/chm_file.h"
#include "help/engine/help_window.h"
#include "help/engine/html_help_engine.h"
#include "help/help_system.h"
#include "help/html_help_support.h"
#include "tests/support/files.h"

namespace quindle::help::engine {
namespace {

const std::string kSample = QUINDLE_SAMPLE_CHM;

HelpWindow* Window(uintptr_t handle) {
    return reinterpret_cast<HelpWindow*>(handle);
}

uintptr_t Text(const char* text) {
    return reinterpret_cast<uintptr_t>(text);
}

// Must run before any test makes the application.
TEST(HelpEngineWithoutApplicationTest, EveryCommandReturnsZero) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "run this test first";
    for (unsigned command : {0u, 1u, 2u, 15u, 18u}) {
        EXPECT_EQ(HtmlHelp(0, kSample.c_str(), command, 0), 0u) << command;
    }
}

class HelpEngineTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "help_engine_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) {
            new QApplication(argc, argv);  // lives to the end of the process
        }
    }
    void TearDown() override { HtmlHelp(0, nullptr, 18, 0); }

    // A file with the given bytes in the test's own folder.
    std::string TempFile(const std::string& name, const std::string& content) {
        const std::string path = temps_.File(name);
        test::WriteText(path, content);
        return path;
    }

    test::TempDir temps_;
};

TEST_F(HelpEngineTest, ContextMapResolvesPastTheCompilersFolder) {
    const auto file = ChmFile::Open(kSample);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->TopicForContext(1000), "/sub/page.htm");
    EXPECT_EQ(file->TopicForContext(2000), "/index.htm");
    EXPECT_EQ(file->TopicForContext(3000), "");
    EXPECT_EQ(file->Info().title, "Sample Help");
}

TEST_F(HelpEngineTest, CommandsShowTheirTopicAndCloseAllClosesTheWindow) {
    // The help file in a program folder named on a Latin-1 system: no UTF-8 bytes.
    ASSERT_EQ(mkdir(temps_.File("m\xFCller").c_str(), 0700), 0);
    const std::string latin1 = TempFile("m\xFCller/quindle.chm", test::ReadText(kSample));
    const struct {
        const char* name;
        std::string file;
        unsigned command;
        uintptr_t data;
        const char* source;
    } cases[] = {
        {"context", kSample, 15, 1000, "chm:/sub/page.htm"},
        {"unmapped context opens the first page", kSample, 15, 3000, "chm:/index.htm"},
        {"topic", kSample + " ::/sub/page.htm", 0, 0, "chm:/sub/page.htm"},
        {"contents", kSample, 1, 0, "chm:/index.htm"},
        {"index keyword", kSample, 2, Text("inn"), "chm:/sub/page.htm"},
        {"folder named in Latin-1", latin1, 15, 1000, "chm:/sub/page.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<HelpWindow> window = Window(HtmlHelp(0, c.file.c_str(), c.command, c.data));
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Sample Help"));
        EXPECT_EQ(window->Browser().source().toString(), QString::fromLatin1(c.source));
        EXPECT_EQ(HtmlHelp(0, nullptr, 18, 0), 0u);
        EXPECT_TRUE(window.isNull()) << "close-all deletes the window";
    }
}

TEST_F(HelpEngineTest, ContentsAndIndexComeFromTheFile) {
    HelpWindow* window = Window(HtmlHelp(0, kSample.c_str(), 2, Text("Inner")));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Contents().topLevelItemCount(), 2);
    EXPECT_EQ(window->Contents().topLevelItem(0)->text(0), QStringLiteral("Sample home"));
    EXPECT_EQ(window->Contents().topLevelItem(0)->child(0)->text(0), QStringLiteral("Inner page"));
    ASSERT_EQ(window->Index().count(), 2);
    EXPECT_EQ(window->IndexKeyword().text(), QStringLiteral("Inner"));
    EXPECT_EQ(window->Index().currentItem()->text(), QStringLiteral("Inner"));
    // A second request reuses the window.
    EXPECT_EQ(Window(HtmlHelp(0, kSample.c_str(), 15, 2000)), window);
    EXPECT_EQ(window->Browser().source().toString(), QStringLiteral("chm:/index.htm"));
    // The contents follow the page shown.
    EXPECT_EQ(window->Contents().currentItem()->text(0), QStringLiteral("Sample home"));
    HtmlHelp(0, kSample.c_str(), 15, 1000);
    EXPECT_EQ(window->Contents().currentItem()->text(0), QStringLiteral("Inner page"));
}

TEST_F(HelpEngineTest, PagesImagesAndLinksStayInsideTheFile) {
    HelpWindow* window = Window(HtmlHelp(0, kSample.c_str(), 15, 1000));
    ASSERT_NE(window, nullptr);
    ChmBrowser& browser = window->Browser();
    std::vector<QUrl> opened;
    browser.openExternal = [&](const QUrl& url) { opened.push_back(url); };
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Inner page")));

    const QByteArray image =
        browser
            .loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("../images/dot.png")))
            .toByteArray();
    EXPECT_EQ(QImage::fromData(image).size(), QSize(4, 4));

    // Nothing is read from the disk, whatever the page asks for.
    const std::string secret = TempFile("secret.htm", "quindle-secret-text");
    for (const std::string& outside : {"file://" + secret, secret, "../../.." + secret}) {
        SCOPED_TRACE(outside);
        const QUrl url(QString::fromStdString(outside));
        EXPECT_TRUE(
            browser.loadResource(QTextDocument::ImageResource, url).toByteArray().isEmpty());
        EXPECT_FALSE(browser.loadResource(QTextDocument::HtmlResource, url)
                         .toString()
                         .contains(QStringLiteral("quindle-secret-text")));
    }

    // Links that leave the file are not followed; web links go to the desktop.
    for (const char* link :
         {"javascript:alert(1)", "file:///etc/hostname", "https://127.0.0.1:9/outside"}) {
        emit browser.anchorClicked(QUrl(QString::fromLatin1(link)));
        EXPECT_EQ(browser.source().toString(), QStringLiteral("chm:/sub/page.htm")) << link;
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://127.0.0.1:9/outside"));

    emit browser.anchorClicked(QUrl(QStringLiteral("../index.htm")));
    EXPECT_EQ(browser.source().toString(), QStringLiteral("chm:/index.htm"));
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Sample home")));
    emit browser.anchorClicked(QUrl(QStringLiteral("sub/page.htm")));
    EXPECT_EQ(browser.source().toString(), QStringLiteral("chm:/sub/page.htm"));
}

TEST_F(HelpEngineTest, DamagedOrMissingFilesAreRefused) {
    const std::string sample = test::ReadText(kSample);
    ASSERT_GT(sample.size(), 4096u);
    const struct {
        const char* name;
        std::string path;
    } refused[] = {
        {"missing", "/nonexistent/quindle.chm"},
        {"empty", TempFile("empty.chm", "")},
        {"not a help file", TempFile("text.chm", std::string(5000, 'x'))},
        {"header only", TempFile("header.chm", sample.substr(0, 120))},
        {"a directory", temps_.Path()},
        // Files on which chmlib itself crashes when it reads them in-process.
        {"window size out of range", QUINDLE_DAMAGED_DIR "/bad-window-size.chm"},
        {"divide by zero in chm_open", QUINDLE_DAMAGED_DIR "/divide-by-zero-in-open.chm"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HtmlHelp(0, c.path.c_str(), 15, 1000), 0u);
    }

    // Cut or scrambled files open or not, but never bring the engine down.
    std::string scrambled = sample;
    for (size_t i = 200; i < scrambled.size(); i += 97) {
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
    }
    for (const auto& path : {TempFile("half.chm", sample.substr(0, sample.size() / 2)),
                             TempFile("scrambled.chm", scrambled)}) {
        for (unsigned command : {15u, 1u, 2u}) {
            HtmlHelp(0, path.c_str(), command, command == 2 ? Text("x") : 1000);
        }
        HtmlHelp(0, nullptr, 18, 0);
    }
}

int forks = 0;

// The check runs in a program of its own, started without a fork of this (threaded,
// windowed) process: no fork handler runs. A checker that is missing or never ends
// opens nothing, the latter after the check's 3 s.
TEST_F(HelpEngineTest, HelpFileIsCheckedByAProgramOfItsOwn) {
    pthread_atfork([] { ++forks; }, nullptr, nullptr);
    EXPECT_NE(ChmFile::Open(kSample), nullptr);
    EXPECT_EQ(forks, 0);

    ChmFile::SetChecker(temps_.File("no-checker"));
    EXPECT_EQ(ChmFile::Open(kSample), nullptr);
    const std::string hanging = TempFile("hanging-checker", "#!/bin/sh\nexec sleep 30\n");
    chmod(hanging.c_str(), 0700);
    ChmFile::SetChecker(hanging);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ChmFile::Open(kSample), nullptr);
    const auto took = std::chrono::steady_clock::now() - started;
    ChmFile::SetChecker(QUINDLE_CHM_CHECKER);
    EXPECT_GE(took, std::chrono::milliseconds(3000));
    EXPECT_LT(took, std::chrono::milliseconds(4500));
    EXPECT_NE(ChmFile::Open(kSample), nullptr);
}

TEST_F(HelpEngineTest, HelpWindowBelongsToItsOwnerOnly) {
    QWidget owner;
    owner.show();
    HelpWindow* owned =
        Window(HtmlHelp(reinterpret_cast<uintptr_t>(&owner), kSample.c_str(), 15, 1000));
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->parentWidget(), &owner);
    EXPECT_TRUE(owned->isWindow());
    HtmlHelp(0, nullptr, 18, 0);

    // Asked for from a modal dialog, the help window belongs to the dialog, which would
    // otherwise block it.
    QDialog dialog(&owner);
    dialog.setModal(true);
    dialog.show();
    HelpWindow* fromDialog =
        Window(HtmlHelp(reinterpret_cast<uintptr_t>(&owner), kSample.c_str(), 15, 1000));
    ASSERT_NE(fromDialog, nullptr);
    EXPECT_EQ(fromDialog->parentWidget(), &dialog);
    EXPECT_TRUE(fromDialog->isVisible());
    dialog.hide();
    EXPECT_TRUE(fromDialog->isVisible()) << "closing the dialog leaves the help open";
    HelpWindow* again =
        Window(HtmlHelp(reinterpret_cast<uintptr_t>(&owner), kSample.c_str(), 15, 2000));
    EXPECT_EQ(again, fromDialog) << "the open window is reused";
    EXPECT_EQ(again->parentWidget(), &owner);
    EXPECT_TRUE(again->isVisible());
    HtmlHelp(0, nullptr, 18, 0);

    // A handle that is no window of the application is not used.
    HelpWindow* unowned = Window(HtmlHelp(0x1234, kSample.c_str(), 15, 1000));
    ASSERT_NE(unowned, nullptr);
    EXPECT_EQ(unowned->parentWidget(), nullptr);
}

TEST_F(HelpEngineTest, HelpWindowOpensBesideItsOwnerOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        int ownerLeft;
        bool besideOwner;
    } cases[] = {
        {"owner at the left", screen.left() + 10, true},
        {"owner at the right", screen.right() - 230, true},
        {"owner in the middle", screen.center().x() - 110, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.setGeometry(c.ownerLeft, screen.top() + 50, 219, 293);
        owner.show();
        HelpWindow* window =
            Window(HtmlHelp(reinterpret_cast<uintptr_t>(&owner), kSample.c_str(), 15, 1000));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(screen.contains(window->frameGeometry()));
        EXPECT_GE(window->width(), 480);
        if (c.besideOwner) {
            EXPECT_FALSE(window->frameGeometry().intersects(owner.frameGeometry()));
        }
        HtmlHelp(0, nullptr, 18, 0);
    }
}

TEST_F(HelpEngineTest, F1ThroughTheLoadedModuleOpensAndClosesTheHelpWindow) {
    auto visibleHelpWindows = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            count += widget->isVisible() && widget->windowTitle() == QStringLiteral("Sample Help");
        }
        return count;
    };
    HelpSystem system;
    system.SetHelpFile(kSample);
    HtmlHelpStartupFrom(QUINDLE_ENGINE_MODULE, system);
    ASSERT_TRUE(HtmlHelpAvailable());
    EXPECT_TRUE(system.ContextHelp(1000));
    EXPECT_EQ(visibleHelpWindows(), 1);
    HtmlHelpCloseAll();
    EXPECT_EQ(visibleHelpWindows(), 0);

    EXPECT_TRUE(system.ContextHelp(1000));
    HtmlHelpShutdown();  // closes the window before the module goes
    EXPECT_EQ(visibleHelpWindows(), 0);
    EXPECT_FALSE(HtmlHelpAvailable());
}

}  // namespace
}  // namespace quindle::help::engine
