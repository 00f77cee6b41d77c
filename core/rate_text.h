// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quindle {

// "999 Kbits/sec" below 1000 kbps; from there on the megabits with at most two
// decimals, rounded, trailing zeros dropped: "1 Mbits/sec", "1.5 Mbits/sec", "1.23 Mbits/sec".
// decimalSeparator is the user's locale's.
std::string BitRateText(uint32_t kbps, const std::string& decimalSeparator);

// "153 KBytes/sec".
std::string ByteRateText(int32_t KBps);

// The ways a speed bar's full scale of kbps can be written, longest first: the decimal
// digits, then from 1000 kbps the megabits ("M") or from 1 000 000 the gigabits ("G")
// with one decimal, without the space, without the decimal. Cut, never rounded, so
// that no form says more than the setting: 99999999 gives "99999999", "99.9 G",
// "99.9G", "99 G", "99G"; 10000000 gives "10000000", "10 G", "10G".
std::vector<std::string> FullScaleTexts(int32_t kbps, const std::string& decimalSeparator);

}  // namespace quindle
