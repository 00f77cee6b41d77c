// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

class QLabel;
class QProgressBar;

namespace quindle {

// Screen readers (through Qt's accessibility interfaces, AT-SPI on Linux) read these
// controls by what they are, with what they show as the description: "Downstream bit
// rate", "2.5 Mbits/sec"; "Downstream speed bar", "1500 of 2000 kbps". The value is
// read when asked for, so the measurement path does nothing more per block.
void DescribeByValue(QLabel& label, const char* name);
void DescribeByValue(QProgressBar& speedBar, const char* name);

// The full scale a speed bar was given, for its description.
void NoteFullScale(QProgressBar& speedBar, int32_t maxKbps);

}  // namespace quindle
