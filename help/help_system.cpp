#include "help/help_system.h"

namespace quindle::help {

HelpSystem& HelpSystem::Instance() {
    static HelpSystem instance;
    return instance;
}

// No viewers yet: nothing takes a request.
bool HelpSystem::ContextHelp(int) { return false; }

}  // namespace quindle::help
