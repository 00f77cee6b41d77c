// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/run_controller.h"
#include "headless/console_terminal.h"

namespace quindle {

class StopSignals;
class TickCounter;

// The pump of the front end without a window: nothing to repaint, so it only looks
// whether a stop signal has come, without waiting (the client's waits are already
// sliced), and stops the run as the Stop button does, without the cancel box.
class StopSignalPump {
  public:
    StopSignalPump(StopSignals& stopSignals, StopRequest& stop)
        : stopSignals_(stopSignals), stop_(stop) {}
    void Pump();

  private:
    StopSignals& stopSignals_;
    StopRequest& stop_;
};

// One direction's live line: direction, bytes, current rate (since the first block)
// and time left, redrawn at most every kRedrawMs.
class ConsoleProgressView final : public ProgressView {
  public:
    ConsoleProgressView(const std::string& direction, ConsoleTerminal& terminal,
                        StopSignalPump& pump, TickCounter& clock);

    void PrepareProgress() override {}
    void PrepareSpeedScale(int32_t) override {}
    void ShowProgress(uint64_t percent) override { percent_ = percent; }
    // The window's speed is capped at its bar's scale; the line shows the rate itself.
    void ShowSpeed(uint64_t) override {}
    void ShowTimeLeft(int64_t seconds) override { secondsLeft_ = seconds; }
    void ShowBytes(uint64_t bytes) override;
    void Pump() override;

    static constexpr uint32_t kRedrawMs = 100;

  private:
    std::string direction_;
    ConsoleTerminal& terminal_;
    StopSignalPump& pump_;
    TickCounter& clock_;
    std::optional<uint32_t> lastDrawTick_;
    std::optional<uint32_t> firstBlockTick_;
    uint64_t firstBlockBytes_ = 0;
    uint64_t percent_ = 0;
    int64_t secondsLeft_ = 0;
    uint64_t bytes_ = 0;
};

// The run shown on a terminal: the progress line per direction; the results are
// printed once the run has returned, in the format asked for.
class ConsoleDisplay final : public RunDisplay {
  public:
    ConsoleDisplay(ConsoleTerminal& terminal, StopSignalPump& pump, TickCounter& clock)
        : terminal_(terminal), pump_(pump), clock_(clock) {}

    void ClearResults() override {}
    void ShowStatus(const std::string&) override {}
    ProgressView& ProgressOf(Direction direction) override;
    void Pump() override { pump_.Pump(); }
    void ShowResult(Direction, const std::string&, const std::string&) override {
        terminal_.ClearProgress();
    }
    void ClearTimeLeft() override { terminal_.ClearProgress(); }

  private:
    ConsoleTerminal& terminal_;
    StopSignalPump& pump_;
    TickCounter& clock_;
    std::optional<ConsoleProgressView> view_;
};

}  // namespace quindle
