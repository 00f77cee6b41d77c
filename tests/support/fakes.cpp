// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/fakes.h"

namespace quindle::test {

void RecordingNotifier::Beep(BeepKind kind) {
    switch (kind) {
        case BeepKind::Default:
            events.push_back("beep:default");
            break;
        case BeepKind::Exclamation:
            events.push_back("beep:exclamation");
            break;
        case BeepKind::Asterisk:
            events.push_back("beep:asterisk");
            break;
    }
}

void RecordingNotifier::ShowMessage(BoxKind kind, const UserText& text, const UserText& detail) {
    const char* name = "";
    switch (kind) {
        case BoxKind::Plain:
            name = "plain";
            break;
        case BoxKind::Warning:
            name = "warning";
            break;
        case BoxKind::Information:
            name = "information";
            break;
        case BoxKind::Error:
            name = "error";
            break;
    }
    std::string event = std::string("box:") + name + ":" + text.English();
    if (!detail.empty()) {
        event += "\ndetail:" + detail.English();
    }
    events.push_back(std::move(event));
    boxes.push_back({kind, text, detail});
    if (onBox) {
        onBox();
    }
}

}  // namespace quindle::test
