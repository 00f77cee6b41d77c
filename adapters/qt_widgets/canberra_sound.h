// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

struct ca_context;

namespace quindle {

// One libcanberra context for the life of the notifier; plays freedesktop event
// sounds through the desktop's sound server.
class CanberraSound {
  public:
    explicit CanberraSound(const char* applicationName);
    ~CanberraSound();
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    // False when the sound could not be started (no sound server, no such sound).
    bool Play(const char* eventId);

  private:
    ca_context* context_ = nullptr;
};

}  // namespace quindle
