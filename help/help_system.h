// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quindle::help {

// What the help system tells a registered viewer about the application.
class HelpManager {
  public:
    virtual ~HelpManager() = default;
    virtual std::string GetHelpFile() const = 0;
    // The window that owns help windows (a QWidget*, as an integer handle).
    virtual uintptr_t GetHandle() const = 0;
    // The viewer with this number leaves the help system.
    virtual void Release(int viewerNumber) = 0;
};

// A help viewer; every question it does not answer itself declines the request.
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;

    virtual std::string GetViewerName() const = 0;
    virtual int UnderstandsKeyword(const std::string&) { return 0; }
    virtual std::vector<std::string> GetHelpStrings(const std::string&) { return {}; }
    virtual bool CanShowTableOfContents() { return false; }
    virtual void ShowTableOfContents() {}
    virtual void ShowHelp(const std::string&) {}
    virtual void NotifyID(int) {}
    // Closes the viewer's windows; the help system stays.
    virtual void SoftShutDown() {}
    // The help system is going away.
    virtual void ShutDown() {}
    virtual bool UnderstandsTopic(const std::string&) { return false; }
    virtual void DisplayTopic(const std::string&) {}
    virtual bool UnderstandsContext(int, const std::string&) { return false; }
    virtual void DisplayHelpByContext(int, const std::string&) {}
};

// Picks the viewer for a request that several viewers could take; the answer is a
// place in the 0-based list of all viewers, in the order they were registered.
class HelpSelector {
  public:
    virtual ~HelpSelector() = default;
    virtual int SelectKeyword(const std::vector<std::string>& viewerNames) = 0;
    virtual int TableOfContents(const std::vector<std::string>& viewerNames) = 0;
};

// Decides which requests the WinHelp-style viewer takes.
class WinHelpTester {
  public:
    virtual ~WinHelpTester() = default;
    virtual bool CanShowALink(const std::string& keyword, const std::string& fileName) = 0;
    virtual bool CanShowTopic(const std::string& topic, const std::string& fileName) = 0;
    virtual bool CanShowContext(int context, const std::string& fileName) = 0;
    virtual std::string GetHelpPath() = 0;
    virtual std::string GetDefaultHelpFile() = 0;
};

// The application's help system: knows the current help file and the owner window,
// and offers help requests to the registered viewers in turn.
class HelpSystem {
  public:
    // Viewer 1 is always the WinHelp-style viewer.
    HelpSystem();
    ~HelpSystem();
    HelpSystem(const HelpSystem&) = delete;
    HelpSystem& operator=(const HelpSystem&) = delete;

    static HelpSystem& Instance();

    void SetHelpFile(const std::string& path) { helpFile_ = path; }
    const std::string& HelpFile() const { return helpFile_; }

    // The window that owns help windows (a QWidget*, as an integer handle).
    void SetOwnerWindow(uintptr_t handle) { ownerWindow_ = handle; }
    uintptr_t OwnerWindow() const { return ownerWindow_; }

    // Adds a viewer, tells it its number and hands back the manager it talks to.
    std::shared_ptr<HelpManager> RegisterViewer(std::shared_ptr<HelpViewer> viewer);
    void ReleaseViewer(int viewerNumber);
    // The application's help is ending: every viewer shuts down (and may release its
    // manager); the viewers stay registered until they are released.
    void ShutDown();
    int ViewerCount() const;

    void SetHelpSelector(std::shared_ptr<HelpSelector> selector) {
        selector_ = std::move(selector);
    }
    void SetWinHelpTester(std::shared_ptr<WinHelpTester> tester);
    std::shared_ptr<WinHelpTester> GetWinHelpTester() const;

    // Offers help for a context number in the current help file to the viewers in
    // turn; the first that understands it shows it. False when none took it.
    bool ContextHelp(int context);
    bool KeywordHelp(const std::string& keyword);
    bool ShowTableOfContents();

  private:
    class WinHelpViewer;
    class Manager;

    std::vector<std::shared_ptr<HelpViewer>> Candidates(bool (*takes)(HelpViewer&,
                                                                      const std::string&),
                                                        const std::string& request) const;
    std::shared_ptr<HelpViewer> Choose(const std::vector<std::shared_ptr<HelpViewer>>& candidates,
                                       bool keyword) const;

    std::string helpFile_;
    uintptr_t ownerWindow_ = 0;
    // Slot n-1 holds viewer number n; a released viewer leaves an empty slot, so the
    // numbers of the others keep matching their places.
    std::vector<std::shared_ptr<HelpViewer>> viewers_;
    std::shared_ptr<WinHelpViewer> winHelp_;
    std::shared_ptr<HelpSelector> selector_;
    std::shared_ptr<Manager> manager_;
};

}  // namespace quindle::help
