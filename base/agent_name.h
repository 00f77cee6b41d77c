#pragma once

namespace quindle {

// The name the program's requests go out under: both tests and the size lookup.
inline constexpr const char* kAgentName = "TestApp";

}  // namespace quindle
