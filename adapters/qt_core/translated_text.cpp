// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_core/translated_text.h"

#include "adapters/qt_core/translations.h"

namespace quindle {

QString Translated(const UserText& text) {
    if (text.empty()) {
        return {};
    }
    // Filled after the lookup, so that a value is never taken for a pattern.
    const QString pattern = TranslatedIn("quindle", text.pattern.c_str());
    return QString::fromStdString(FillPattern(pattern.toStdString(), text.values));
}

std::string TranslatedUtf8(const UserText& text) {
    return Translated(text).toStdString();
}

QString Translated(const std::string& pattern) {
    return Translated(UserText{pattern, {}});
}

}  // namespace quindle
