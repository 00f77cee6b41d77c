// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Marks an English pattern for the translators. The translation tools read it as a text
// of the context "quindle"; the program looks its translation up where it is shown.
#define QUINDLE_TEXT(pattern) pattern

namespace quindle {

// A text for the user, kept as its English pattern ("Unable to connect to %1") and the
// values that go into it. A window shows it translated; the log and the records keep
// the English, so that their readers go on working.
struct UserText {
    std::string pattern;
    std::vector<std::string> values;

    bool empty() const { return pattern.empty(); }
    std::string English() const;
    friend bool operator==(const UserText&, const UserText&) = default;
};

// Gives a text in the language it is shown in: the English by default, the user's where a
// front end shows it (a window's tooltip, a desktop notice).
using TextLanguage = std::function<std::string(const UserText&)>;
inline std::string InEnglish(const UserText& text) {
    return text.English();
}

// Puts the values in place of %1 to %9, in one pass: a value holding "%2" stays as it is.
// A marker without its value, and any other "%", are kept.
std::string FillPattern(std::string_view pattern, const std::vector<std::string>& values);

}  // namespace quindle
