// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Test doubles of the platform interfaces, a few lines each.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifier.h"
#include "platform/progress_view.h"
#include "platform/secret_protector.h"
#include "platform/tick_counter.h"

namespace quindle::test {

// A clock the test moves by hand, in whole milliseconds or in microseconds;
// optionally it also moves by a step of milliseconds on every reading.
class FakeClock final : public TickCounter {
  public:
    explicit FakeClock(uint32_t startMs = 0, uint32_t stepMsPerReading = 0)
        : nowUs_(uint64_t{startMs} * 1000), stepMs_(stepMsPerReading) {}
    uint64_t NowMicroseconds() override {
        const uint64_t now = nowUs_;
        nowUs_ += uint64_t{stepMs_} * 1000;
        return now;
    }
    void Advance(uint32_t ms) { nowUs_ += uint64_t{ms} * 1000; }
    void AdvanceMicroseconds(uint64_t us) { nowUs_ += us; }
    void SetStep(uint32_t ms) { stepMs_ = ms; }

  private:
    uint64_t nowUs_;
    uint32_t stepMs_;
};

// Records what a transfer shows; onPump runs inside every pump, where a real
// window would handle the Stop click.
class RecordingView final : public ProgressView {
  public:
    void PrepareProgress() override { ++progressPrepared; }
    void PrepareSpeedScale(int32_t maxKbps) override { speedScale = maxKbps; }
    void ShowProgress(uint64_t percent) override { progress.push_back(percent); }
    void ShowSpeed(uint64_t kbps) override { speed.push_back(kbps); }
    void ShowTimeLeft(int64_t seconds) override { timeLeft.push_back(seconds); }
    void Flush() override { ++flushes; }
    void Pump() override {
        ++pumps;
        if (onPump) {
            onPump();
        }
    }

    int progressPrepared = 0;
    int32_t speedScale = -1;
    std::vector<uint64_t> progress;
    std::vector<uint64_t> speed;
    std::vector<int64_t> timeLeft;
    int pumps = 0;
    int flushes = 0;
    std::function<void()> onPump;
};

// Records boxes and beeps in the order they came.
class RecordingNotifier final : public Notifier {
  public:
    void Beep(BeepKind kind) override;
    void ShowMessage(BoxKind kind, const UserText& text, const UserText& detail) override;

    // "beep:exclamation", "box:warning:<text>", "box:plain:<text>\ndetail:<detail>", ...
    // in English.
    std::vector<std::string> events;
    // The boxes as they were asked for, patterns and values apart.
    struct Box {
        BoxKind kind;
        UserText text;
        UserText detail;
    };
    std::vector<Box> boxes;
    std::function<void()> onBox;
};

// Marks a protected password with a prefix; enough for tests of
// windows that store a password but never look at its protected form.
class PrefixProtector final : public SecretProtector {
  public:
    std::optional<std::string> Protect(const std::string& secret) override {
        return "protected:" + secret;
    }
    bool IsProtected(const std::string& stored) const override {
        return stored.starts_with("protected:");
    }
    std::optional<std::string> Unprotect(const std::string& stored) override {
        if (!opens) {
            return std::nullopt;  // as with a key that is no longer usable
        }
        return stored.substr(std::string("protected:").size());
    }
    bool opens = true;
};

}  // namespace quindle::test
