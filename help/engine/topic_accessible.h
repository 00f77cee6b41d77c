// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QTextBrowser;

namespace quindle::help::engine {

// Screen readers read a help page as a document: its text, its headings (as headings,
// with their text) and its links (which their action follows, as a click would). Qt
// shows a text browser as one block of text. Call for each page view; the reader side
// goes when the last view does, as the engine module may be unloaded after that.
void ReadAsDocument(QTextBrowser& browser);

}  // namespace quindle::help::engine
