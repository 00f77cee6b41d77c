// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string>

namespace quindle {

// The folder of the program's translations: "translations" beside the program file,
// in the build tree as when installed.
QString TranslationsFolderOf(const std::string& programFile);

// Loads the program's translation from folder and Qt's own (its standard buttons and
// dialogs) for the user's language, as QLocale::system() reads it from LC_ALL,
// LC_MESSAGES and LANG. With an application object they are installed in it; without
// one (the run without a window makes none) Translated() looks them up itself. Before
// the first text is made; called again once an application object exists, it installs
// what was loaded before. English needs nothing loaded.
void LoadTranslations(const QString& folder);

// The translation of text in context, or text itself when none is loaded.
QString TranslatedIn(const char* context, const char* text);

}  // namespace quindle
