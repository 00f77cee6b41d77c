#pragma once

namespace quindle::help {

// Module start-up: loads the help engine beside the program and registers its
// viewer. Runs before any window exists. Without the engine, no viewer is registered.
void HtmlHelpStartup();
// Module shut-down: unregisters the viewer and unloads the engine. Runs after the
// last window is gone.
void HtmlHelpShutdown();

bool HtmlHelpAvailable();
// Closes every help window of the engine, if the engine is available.
void HtmlHelpCloseAll();

}  // namespace quindle::help
