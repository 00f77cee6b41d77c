// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QProgressBar;
class QWidget;

namespace quindle {

// Screen readers (through Qt's accessibility interfaces, AT-SPI on Linux) read these
// controls by what they are, with what they show as the description and the text:
// "Downstream bit rate", "2.5 Mbits/sec"; "Downstream speed bar", "1500 of 2000 kbps".
// An empty label reads `empty` ("not measured yet") instead.
//
// They are also told of each change as it happens, so that a reader hears a result
// when it appears: a label's new text as a text and description change, at once; a
// bar's value, which the run changes many times a second, at most once a second (the
// last value always follows). Nothing is done while no reader is listening.
//
// Screen readers speak such changes only for the object in focus; what they read out
// by itself is a notification that shows (Orca: "object:state-changed:showing" of a
// notification; Qt 6.4 has no announcement event) and a progress bar's value at their
// own pace. A label given the notification role shows anew with each non-empty text:
// the status line and the results are read out as they appear, the countdown is not.
void DescribeByValue(QLabel& label, const QString& name, const QString& empty,
                     QAccessible::Role role = QAccessible::StaticText);
void DescribeByValue(QProgressBar& speedBar, const QString& name);
// A bar that keeps its own description, whose value changes are paced as above.
void PaceValueChanges(QProgressBar& bar);

// A result panel read as one part: its title, then its two figures and their latency
// ("8.42 Mbits/sec, 1052 KBytes/sec. At rest 12 ms ..."), or "not measured yet" while
// it has none. Its press action (a reader's "activate") is Enter on the panel, posted,
// so that the reader's call returns before what Enter opens.
void DescribeResultPanel(QGroupBox& panel, QLabel& bitRate, QLabel& byteRate);

// Tells readers that a widget's description changed: Qt tells no change of a tooltip
// or of a description that is worked out when asked.
void TellDescriptionChanged(QWidget& widget);

// The full scale a speed bar was given, for its description.
void NoteFullScale(QProgressBar& speedBar, int32_t maxKbps);

// Empties a label described by its value: QLabel::clear() would tell readers nothing.
void ClearText(QLabel& label);

// A bar's value changes are told at most this often.
inline constexpr int kValueTellIntervalMs = 1000;

}  // namespace quindle
