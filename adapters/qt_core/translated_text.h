// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "base/user_text.h"

namespace quindle {

// The text in the user's language: the pattern's translation (of the context "quindle",
// the English where there is none) with the values put in.
QString Translated(const UserText& text);

// The same as UTF-8, for the core's texts that are made in the user's language.
std::string TranslatedUtf8(const UserText& text);

// A fixed English text of the core ("Testing Complete."), marked with QUINDLE_TEXT there.
QString Translated(const std::string& pattern);

}  // namespace quindle
