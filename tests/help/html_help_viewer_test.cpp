// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The HTML Help viewer, selector and tester, and the module's start-up and shut-down,
// against a recording engine.

#include "help/html_help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "help/help_system.h"
#include "help/html_help_support.h"
#include "tests/support/files.h"

namespace quindle::help {
namespace {

struct EngineCall {
    uintptr_t owner;
    std::string file;  // "<none>" for a null file
    unsigned command;
    uintptr_t data;
    std::string keyword;  // the text behind data for the index command
};

std::vector<EngineCall> calls;

uintptr_t RecordingEngine(uintptr_t owner, const char* file, unsigned command, uintptr_t data) {
    calls.push_back({owner, file ? file : "<none>", command, data,
                     command == kDisplayIndex ? reinterpret_cast<const char*>(data) : ""});
    return 0;
}

constexpr uintptr_t kOwner = 0x5150;
const EngineCall kCloseAllCall{0, "<none>", kCloseAll, 0, ""};

bool operator==(const EngineCall& a, const EngineCall& b) {
    return a.owner == b.owner && a.file == b.file && a.command == b.command && a.data == b.data &&
           a.keyword == b.keyword;
}

void PrintTo(const EngineCall& c, std::ostream* os) {
    *os << "{" << c.owner << ", \"" << c.file << "\", " << c.command << ", " << c.data << ", \""
        << c.keyword << "\"}";
}

class HelpFileFixture : public testing::Test {
  protected:
    void SetUp() override {
        calls.clear();
        test::WriteText(helpFile_, "help");
        system_.SetHelpFile(helpFile_);
        system_.SetOwnerWindow(kOwner);
    }
    test::TempDir dir_;
    const std::string helpFile_ = dir_.File("quindle.chm");
    HelpSystem system_;
};

// The viewer registered by hand, as start-up registers it.
class HtmlHelpViewerTest : public HelpFileFixture {
  protected:
    void SetUp() override {
        HelpFileFixture::SetUp();
        viewer_ = std::make_shared<THtmlHelpViewer>(&RecordingEngine, "HtmlHelp", system_);
        viewer_->SetHelpManager(system_.RegisterViewer(viewer_));
    }
    std::shared_ptr<THtmlHelpViewer> viewer_;
};

TEST_F(HtmlHelpViewerTest, KeywordHasOneMatchAndOneHelpString) {
    EXPECT_EQ(viewer_->UnderstandsKeyword("Settings"), 1);
    EXPECT_EQ(viewer_->GetHelpStrings("Settings"), std::vector<std::string>{"HtmlHelp: Settings"});
    EXPECT_TRUE(calls.empty());
}

TEST_F(HtmlHelpViewerTest, EachDisplayOperationSendsItsCommand) {
    const struct {
        const char* name;
        std::function<void(THtmlHelpViewer&)> operation;
        EngineCall expected;
    } cases[] = {
        {"table of contents",
         [](THtmlHelpViewer& v) { v.ShowTableOfContents(); },
         {kOwner, helpFile_, kDisplayToc, 0, ""}},
        {"keyword",
         [](THtmlHelpViewer& v) { v.ShowHelp("Time limit"); },
         {kOwner, helpFile_, kDisplayIndex, 0, "Time limit"}},
        {"topic",
         [](THtmlHelpViewer& v) { v.DisplayTopic("settings"); },
         {kOwner, helpFile_ + " ::/settings.htm", kDisplayTopic, 0, ""}},
        {"context",
         [](THtmlHelpViewer& v) { v.DisplayHelpByContext(1000, ""); },
         {kOwner, helpFile_, kHelpContext, 1000, ""}},
        {"soft shut-down", [](THtmlHelpViewer& v) { v.SoftShutDown(); }, kCloseAllCall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        c.operation(*viewer_);
        ASSERT_EQ(calls.size(), 1u);
        EngineCall got = calls[0];
        if (got.command == kDisplayIndex) {
            got.data = 0;  // a pointer to the keyword, compared as text
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(HtmlHelpViewerTest, WithoutTheHelpFileNothingReachesTheEngine) {
    std::filesystem::remove(helpFile_);
    viewer_->ShowTableOfContents();
    viewer_->ShowHelp("Log");
    viewer_->DisplayTopic("index");
    viewer_->DisplayHelpByContext(1000, helpFile_);
    viewer_->DisplayHelpByContext(1000, "");
    EXPECT_TRUE(calls.empty());
}

TEST_F(HtmlHelpViewerTest, HelpFileResolvesFromTheGivenNameThenTheManagersFile) {
    const std::string other = dir_.File("other.chm");
    test::WriteText(other, "help");
    EXPECT_EQ(viewer_->ResolveHelpFile(other), other);
    EXPECT_EQ(viewer_->ResolveHelpFile(""), helpFile_);
    EXPECT_EQ(viewer_->ResolveHelpFile(dir_.File("missing.chm")), "");
    // Without a manager the application's help file is taken.
    viewer_->SetHelpManager(nullptr);
    EXPECT_EQ(viewer_->ResolveHelpFile(""), helpFile_);
}

TEST_F(HtmlHelpViewerTest, SelectorPicksTheViewersPlaceAmongTwoCandidates) {
    // Without a tester the WinHelp-style viewer (number 1) could take a keyword too.
    system_.SetHelpSelector(std::make_shared<THtmlHelpSelector>(viewer_));
    EXPECT_EQ(viewer_->ViewerNumber(), 2);
    EXPECT_EQ(THtmlHelpSelector(viewer_).SelectKeyword({}), 1);
    EXPECT_EQ(THtmlHelpSelector(viewer_).TableOfContents({}), 1);
    EXPECT_TRUE(system_.KeywordHelp("Log"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].keyword, "Log");
}

TEST_F(HtmlHelpViewerTest, ShutDownClosesWindowsAndReleasesManagerAndTester) {
    system_.SetWinHelpTester(std::make_shared<THtmlHelpTester>());
    viewer_->ShutDown();
    EXPECT_EQ(calls, std::vector<EngineCall>{kCloseAllCall});
    EXPECT_EQ(viewer_->GetHelpManager(), nullptr);
    EXPECT_EQ(system_.GetWinHelpTester(), nullptr);
}

TEST(HtmlHelpTesterTest, WinHelpViewerDeclinesEverythingWithTheTester) {
    THtmlHelpTester tester;
    EXPECT_FALSE(tester.CanShowALink("Log", "quindle.chm"));
    EXPECT_FALSE(tester.CanShowTopic("index", "quindle.chm"));
    EXPECT_FALSE(tester.CanShowContext(1000, "quindle.chm"));
    EXPECT_EQ(tester.GetHelpPath(), "");
    EXPECT_EQ(tester.GetDefaultHelpFile(), "");

    HelpSystem system;
    EXPECT_TRUE(system.ContextHelp(1000)) << "no tester: the WinHelp-style viewer takes it";
    system.SetWinHelpTester(std::make_shared<THtmlHelpTester>());
    EXPECT_FALSE(system.ContextHelp(1000));
    EXPECT_FALSE(system.KeywordHelp("Log"));
    EXPECT_FALSE(system.ShowTableOfContents());
}

// The module's start-up, close-all and shut-down.
class HtmlHelpModuleTest : public HelpFileFixture {
  protected:
    void TearDown() override {
        HtmlHelpShutdown();
        HelpFileFixture::TearDown();
    }
};

TEST_F(HtmlHelpModuleTest, StartUpRegistersTheViewerAndF1ReachesTheEngine) {
    HtmlHelpStartupWith(&RecordingEngine, system_);
    EXPECT_TRUE(HtmlHelpAvailable());
    EXPECT_EQ(system_.ViewerCount(), 2);
    EXPECT_NE(system_.GetWinHelpTester(), nullptr);

    EXPECT_TRUE(system_.ContextHelp(1000));
    EXPECT_EQ(calls, (std::vector<EngineCall>{{kOwner, helpFile_, kHelpContext, 1000, ""}}));
}

TEST_F(HtmlHelpModuleTest, CloseAllAndShutDownCloseTheWindowsAndUnregister) {
    HtmlHelpStartupWith(&RecordingEngine, system_);
    HtmlHelpCloseAll();
    EXPECT_EQ(calls, std::vector<EngineCall>{kCloseAllCall});

    HtmlHelpShutdown();
    EXPECT_EQ(calls, (std::vector<EngineCall>{kCloseAllCall, kCloseAllCall}));
    EXPECT_FALSE(HtmlHelpAvailable());
    EXPECT_EQ(system_.ViewerCount(), 1);
    EXPECT_EQ(system_.GetWinHelpTester(), nullptr);

    calls.clear();
    HtmlHelpCloseAll();
    HtmlHelpShutdown();
    EXPECT_TRUE(calls.empty()) << "nothing may call an unloaded engine";
}

TEST_F(HtmlHelpModuleTest, ShutDownAfterTheViewersOwnShutDownLeavesNoViewerBehind) {
    HtmlHelpStartupWith(&RecordingEngine, system_);
    system_.ShutDown();  // the viewer releases its manager and the tester
    EXPECT_EQ(calls, std::vector<EngineCall>{kCloseAllCall});
    EXPECT_EQ(system_.GetWinHelpTester(), nullptr);

    HtmlHelpShutdown();
    EXPECT_EQ(calls, std::vector<EngineCall>{kCloseAllCall}) << "no second close-all";
    EXPECT_EQ(system_.ViewerCount(), 1) << "the unloaded engine's viewer is gone";
    calls.clear();
    system_.KeywordHelp("Log");
    system_.ShowTableOfContents();
    system_.ShutDown();
    EXPECT_TRUE(calls.empty());
}

TEST_F(HtmlHelpModuleTest, WithoutAUsableEngineNoViewerIsRegistered) {
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"no library", dir_.File("hhctrl.so")},
        {"no entry point", QUINDLE_MODULE_WITHOUT_ENTRY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlHelpStartupFrom(c.path, system_);
        EXPECT_FALSE(HtmlHelpAvailable());
        EXPECT_EQ(system_.ViewerCount(), 1);
        HtmlHelpCloseAll();
        // F1 goes to the WinHelp-style viewer, which shows nothing.
        EXPECT_TRUE(system_.ContextHelp(1000));
        HtmlHelpShutdown();
    }
}

}  // namespace
}  // namespace quindle::help
