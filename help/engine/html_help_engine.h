#pragma once

#include <cstdint>

namespace quindle::help::engine {

// The help engine's one entry point. file is "<help file>" or "<help file> ::/<topic>";
// command 0 shows that topic, 1 the contents, 2 the index at the keyword in data (a
// const char*), 15 the topic mapped to the context number in data, 18 closes every
// help window. Returns the help window (a QWidget*) or 0: without a QApplication on
// this thread, for an unreadable file, and for commands it does not know.
uintptr_t HtmlHelp(uintptr_t owner, const char* file, unsigned command, uintptr_t data);

}  // namespace quindle::help::engine
