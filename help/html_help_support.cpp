#include "help/html_help_support.h"

namespace quindle::help {

// The engine is not built yet: no viewer.
void HtmlHelpStartup() {}
void HtmlHelpShutdown() {}
bool HtmlHelpAvailable() { return false; }
void HtmlHelpCloseAll() {}

}  // namespace quindle::help
