// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a person would see cut off in a window: text whose drawn ink leaves its
// control, a control that leaves its parent, a control that crosses the frame of its
// group box, and text that runs into the text of a neighbour.

#include <string>
#include <vector>

class QChartView;
class QWidget;

namespace quindle::test {

// One line per fault, naming the control; empty when everything is whole.
std::vector<std::string> ClippedTexts(const QWidget& window);

// One line per text of a chart that Qt Charts cut short for want of room ("Rate
// (Mbi..."); empty when every text is whole.
std::string CutChartTexts(const QChartView& view);

// One line per accelerator key ("&Range") that more than one control of the window
// answers to, naming them: buttons, group boxes, labels with a buddy, tabs. Empty when
// each key reaches one control.
std::vector<std::string> ClashingAccelerators(const QWidget& window);

}  // namespace quindle::test
