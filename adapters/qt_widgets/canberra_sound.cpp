// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_widgets/canberra_sound.h"

#include <canberra.h>

namespace quindle {

CanberraSound::CanberraSound(const char* applicationName) {
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return;
    }
    // Only through a sound server: the ALSA driver, left to itself on a machine
    // without a sound card, prints its failures on stderr.
    ca_context_set_driver(context_, "pulse");
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, applicationName,
                            static_cast<const char*>(nullptr));
}

CanberraSound::~CanberraSound() {
    if (context_ != nullptr) {
        ca_context_destroy(context_);
    }
}

bool CanberraSound::Play(const char* eventId) {
    if (context_ == nullptr) {
        return false;
    }
    return ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId,
                           static_cast<const char*>(nullptr)) == CA_SUCCESS;
}

}  // namespace quindle
