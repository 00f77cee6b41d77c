// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/help_system.h"

#include <algorithm>

namespace quindle::help {

// There is no WinHelp on this platform: the viewer takes what its tester allows (all
// requests when no tester is installed) and shows nothing, as WinHelp would with no
// WinHelp engine present.
class HelpSystem::WinHelpViewer final : public HelpViewer {
  public:
    std::string GetViewerName() const override { return "WinHelp"; }
    int UnderstandsKeyword(const std::string& keyword) override {
        return !tester || tester->CanShowALink(keyword, {}) ? 1 : 0;
    }
    std::vector<std::string> GetHelpStrings(const std::string& keyword) override {
        return {GetViewerName() + ": " + keyword};
    }
    bool CanShowTableOfContents() override { return !tester; }
    bool UnderstandsTopic(const std::string& topic) override {
        return !tester || tester->CanShowTopic(topic, {});
    }
    bool UnderstandsContext(int context, const std::string& fileName) override {
        return !tester || tester->CanShowContext(context, fileName);
    }

    std::shared_ptr<WinHelpTester> tester;
};

// The help system as its viewers see it; it outlives the system when a viewer keeps it.
class HelpSystem::Manager final : public HelpManager {
  public:
    explicit Manager(HelpSystem* system) : system_(system) {}
    std::string GetHelpFile() const override { return system_ ? system_->HelpFile() : ""; }
    uintptr_t GetHandle() const override { return system_ ? system_->OwnerWindow() : 0; }
    void Release(int viewerNumber) override {
        if (system_) {
            system_->ReleaseViewer(viewerNumber);
        }
    }
    void Detach() { system_ = nullptr; }

  private:
    HelpSystem* system_;
};

HelpSystem::HelpSystem()
    : winHelp_(std::make_shared<WinHelpViewer>()), manager_(std::make_shared<Manager>(this)) {
    RegisterViewer(winHelp_);
}

HelpSystem::~HelpSystem() {
    manager_->Detach();
}

HelpSystem& HelpSystem::Instance() {
    static HelpSystem instance;
    return instance;
}

std::shared_ptr<HelpManager> HelpSystem::RegisterViewer(std::shared_ptr<HelpViewer> viewer) {
    viewers_.push_back(viewer);
    viewer->NotifyID(static_cast<int>(viewers_.size()));
    return manager_;
}

void HelpSystem::ReleaseViewer(int viewerNumber) {
    if (viewerNumber >= 1 && viewerNumber <= static_cast<int>(viewers_.size())) {
        viewers_[static_cast<size_t>(viewerNumber - 1)].reset();
    }
}

void HelpSystem::ShutDown() {
    const auto viewers = viewers_;
    for (const auto& viewer : viewers) {
        if (viewer) {
            viewer->ShutDown();
        }
    }
}

int HelpSystem::ViewerCount() const {
    int count = 0;
    for (const auto& viewer : viewers_) {
        count += viewer ? 1 : 0;
    }
    return count;
}

void HelpSystem::SetWinHelpTester(std::shared_ptr<WinHelpTester> tester) {
    winHelp_->tester = std::move(tester);
}

std::shared_ptr<WinHelpTester> HelpSystem::GetWinHelpTester() const {
    return winHelp_->tester;
}

bool HelpSystem::ContextHelp(int context) {
    // A copy: a viewer may release itself while it shows the help.
    const auto viewers = viewers_;
    for (const auto& viewer : viewers) {
        if (viewer && viewer->UnderstandsContext(context, helpFile_)) {
            viewer->DisplayHelpByContext(context, helpFile_);
            return true;
        }
    }
    return false;
}

std::vector<std::shared_ptr<HelpViewer>> HelpSystem::Candidates(bool (*takes)(HelpViewer&,
                                                                              const std::string&),
                                                                const std::string& request) const {
    std::vector<std::shared_ptr<HelpViewer>> candidates;
    for (const auto& viewer : viewers_) {
        if (viewer && takes(*viewer, request)) {
            candidates.push_back(viewer);
        }
    }
    return candidates;
}

std::shared_ptr<HelpViewer> HelpSystem::Choose(
    const std::vector<std::shared_ptr<HelpViewer>>& candidates, bool keyword) const {
    if (candidates.empty()) {
        return nullptr;
    }
    if (candidates.size() == 1 || !selector_) {
        return candidates.front();
    }
    std::vector<std::string> names;
    for (const auto& viewer : viewers_) {
        names.push_back(viewer ? viewer->GetViewerName() : "");
    }
    const int place = keyword ? selector_->SelectKeyword(names) : selector_->TableOfContents(names);
    // Only a viewer that can take the request may be chosen.
    if (place >= 0 && place < static_cast<int>(viewers_.size())) {
        const auto& picked = viewers_[static_cast<size_t>(place)];
        if (std::find(candidates.begin(), candidates.end(), picked) != candidates.end()) {
            return picked;
        }
    }
    return candidates.front();
}

bool HelpSystem::KeywordHelp(const std::string& keyword) {
    const auto chosen = Choose(
        Candidates([](HelpViewer& v, const std::string& k) { return v.UnderstandsKeyword(k) > 0; },
                   keyword),
        true);
    if (chosen) {
        chosen->ShowHelp(keyword);
    }
    return chosen != nullptr;
}

bool HelpSystem::ShowTableOfContents() {
    const auto chosen = Choose(
        Candidates([](HelpViewer& v, const std::string&) { return v.CanShowTableOfContents(); },
                   {}),
        false);
    if (chosen) {
        chosen->ShowTableOfContents();
    }
    return chosen != nullptr;
}

}  // namespace quindle::help
