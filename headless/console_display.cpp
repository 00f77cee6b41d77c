// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless/console_display.h"

#include <algorithm>
#include <cstdint>

#include "adapters/posix/stop_signals.h"
#include "adapters/qt_core/translated_text.h"
#include "core/rate_text.h"
#include "platform/tick_counter.h"

namespace quindle {

void StopSignalPump::Pump() {
    if (stopSignals_.Take() != 0) {
        stop_.Request();
    }
}

ConsoleProgressView::ConsoleProgressView(const std::string& direction, ConsoleTerminal& terminal,
                                         StopSignalPump& pump, TickCounter& clock)
    : direction_(direction), terminal_(terminal), pump_(pump), clock_(clock) {}

void ConsoleProgressView::ShowBytes(uint64_t bytes) {
    if (!firstBlockTick_) {
        firstBlockTick_ = clock_.Now();
        firstBlockBytes_ = bytes;
    }
    bytes_ = bytes;
}

void ConsoleProgressView::Pump() {
    pump_.Pump();
    const uint32_t now = clock_.Now();
    if (!terminal_.Live() || (lastDrawTick_ && TicksBetween(*lastDrawTick_, now) < kRedrawMs)) {
        return;
    }
    lastDrawTick_ = now;
    const uint32_t elapsed = firstBlockTick_ ? TicksBetween(*firstBlockTick_, now) : 0;
    const uint64_t kbps = elapsed == 0 ? 0 : (bytes_ - firstBlockBytes_) * 8 / elapsed;
    terminal_.DrawProgress(TranslatedUtf8(
        {QUINDLE_TEXT("%1 %2%  %3 bytes  %4  %5 s left"),
         {direction_, std::to_string(std::min<uint64_t>(percent_, 100)), std::to_string(bytes_),
          BitRateText(static_cast<uint32_t>(std::min<uint64_t>(kbps, UINT32_MAX)), "."),
          std::to_string(secondsLeft_)}}));
}

ProgressView& ConsoleDisplay::ProgressOf(Direction direction) {
    // Padded to one width, so that the figures stay in place from one test to the next.
    view_.emplace(TranslatedUtf8({direction == Direction::Download ? QUINDLE_TEXT("Download")
                                                                   : QUINDLE_TEXT("Upload  "),
                                  {}}),
                  terminal_, pump_, clock_);
    return *view_;
}

}  // namespace quindle
