#include "core/rate_text.h"

namespace quindle {

std::string BitRateText(uint32_t kbps, const std::string& decimalSeparator) {
    if (kbps < 1000) {
        return std::to_string(kbps) + " Kbits/sec";
    }
    // Megabits in hundredths, rounded half up: 1235 kbps is 1.24 Mbits.
    const uint64_t hundredths = (uint64_t{kbps} + 5) / 10;
    std::string text = std::to_string(hundredths / 100);
    const uint64_t fraction = hundredths % 100;
    if (fraction != 0) {
        text += decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) {
            text += static_cast<char>('0' + fraction % 10);
        }
    }
    return text + " Mbits/sec";
}

std::string ByteRateText(int32_t KBps) {
    return std::to_string(KBps) + " KBytes/sec";
}

}  // namespace quindle
