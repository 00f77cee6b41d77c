// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/options/numeric_key_filter.h"

namespace quindle {

char NumericKeyFilter(char key, Notifier& notifier) {
    if ((key >= '0' && key <= '9') || key == kBackspace) {
        return key;
    }
    notifier.Beep(BeepKind::Default);
    return 0;
}

}  // namespace quindle
