// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "help/engine/html_help_commands.h"
#include "help/help_system.h"

namespace quindle::help {

// Drives the help engine for the application's help system.
class THtmlHelpViewer final : public HelpViewer {
  public:
    THtmlHelpViewer(HtmlHelpFunction engine, const std::string& viewerName, HelpSystem& system)
        : engine_(engine), viewerName_(viewerName), system_(system) {}

    void SetHelpManager(std::shared_ptr<HelpManager> manager) { helpManager_ = std::move(manager); }
    const std::shared_ptr<HelpManager>& GetHelpManager() const { return helpManager_; }
    int ViewerNumber() const { return viewerNumber_; }

    std::string GetViewerName() const override { return viewerName_; }
    int UnderstandsKeyword(const std::string&) override { return 1; }
    std::vector<std::string> GetHelpStrings(const std::string& keyword) override;
    bool CanShowTableOfContents() override { return true; }
    void ShowTableOfContents() override;
    void ShowHelp(const std::string& keyword) override;
    void NotifyID(int viewerNumber) override { viewerNumber_ = viewerNumber; }
    void SoftShutDown() override;
    void ShutDown() override;
    bool UnderstandsTopic(const std::string&) override { return true; }
    void DisplayTopic(const std::string& topic) override;
    bool UnderstandsContext(int, const std::string&) override { return true; }
    void DisplayHelpByContext(int context, const std::string& fileName) override;

    // The help file an operation uses: the given name, else the manager's, else the
    // application's; empty when no such file exists.
    std::string ResolveHelpFile(const std::string& fileName) const;

  private:
    uintptr_t Owner() const { return helpManager_ ? helpManager_->GetHandle() : 0; }

    HtmlHelpFunction engine_;
    std::string viewerName_;
    HelpSystem& system_;
    std::shared_ptr<HelpManager> helpManager_;
    int32_t viewerNumber_ = 0;
};

// Always picks the HTML Help viewer: its place in the list is its number - 1.
class THtmlHelpSelector final : public HelpSelector {
  public:
    explicit THtmlHelpSelector(std::shared_ptr<THtmlHelpViewer> viewer)
        : viewer_(std::move(viewer)) {}
    int SelectKeyword(const std::vector<std::string>&) override {
        return viewer_->ViewerNumber() - 1;
    }
    int TableOfContents(const std::vector<std::string>&) override {
        return viewer_->ViewerNumber() - 1;
    }

  private:
    std::shared_ptr<THtmlHelpViewer> viewer_;
};

// Makes the WinHelp-style viewer decline every request.
class THtmlHelpTester final : public WinHelpTester {
  public:
    bool CanShowALink(const std::string&, const std::string&) override { return false; }
    bool CanShowTopic(const std::string&, const std::string&) override { return false; }
    bool CanShowContext(int, const std::string&) override { return false; }
    std::string GetHelpPath() override { return {}; }
    std::string GetDefaultHelpFile() override { return {}; }
};

}  // namespace quindle::help
