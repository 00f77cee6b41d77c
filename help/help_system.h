#pragma once

#include <cstdint>
#include <string>

namespace quindle::help {

// The application's help system: knows the current help file and the owner window,
// and offers help requests to the registered viewers in turn.
class HelpSystem {
public:
    static HelpSystem& Instance();

    void SetHelpFile(const std::string& path) { helpFile_ = path; }
    const std::string& HelpFile() const { return helpFile_; }

    // The window that owns help windows (a QWidget*, as an integer handle).
    void SetOwnerWindow(uintptr_t handle) { ownerWindow_ = handle; }
    uintptr_t OwnerWindow() const { return ownerWindow_; }

    // Offers help for a context number in the current help file to the viewers in
    // turn; false when none took it.
    bool ContextHelp(int context);

private:
    std::string helpFile_;
    uintptr_t ownerWindow_ = 0;
};

}  // namespace quindle::help
