#pragma once

#include <cstdint>
#include <string>

namespace quindle {

// "999 Kbits/sec" below 1000 kbps; from there on the megabits with at most two
// decimals, rounded, trailing zeros dropped: "1 Mbits/sec", "1.5 Mbits/sec", "1.23 Mbits/sec".
// decimalSeparator is the user's locale's.
std::string BitRateText(uint32_t kbps, const std::string& decimalSeparator);

// "153 KBytes/sec".
std::string ByteRateText(int32_t KBps);

}  // namespace quindle
