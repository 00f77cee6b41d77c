#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The core's texts for the translators: every QUINDLE_TEXT("...") of the sources (and every
Tr("...") of the views' helpers, which read the same context), written as
QT_TRANSLATE_NOOP("quindle", "...") into one file that lupdate reads beside them.

lupdate would give a marker it took for QT_TR_NOOP the context of the class or namespace
it stands in ("quindle::curl", "quindle::TfrmMain"), while Translated() looks every user
text up in "quindle"; here the context is the same wherever the text is marked.

user_texts.py OUTPUT SOURCE_LIST
"""

import re
import sys
from pathlib import Path

# QUINDLE_TEXT("..." "...") or Tr("..."), with the adjacent literals.
MARKED = re.compile(r'\b(?:QUINDLE_TEXT|Tr)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)')
LITERAL = re.compile(r'"(?:[^"\\]|\\.)*"')


def marked(source_files):
    """(file, line, literals as written) of every marked text, in order."""
    for source_file in source_files:
        code = Path(source_file).read_text(encoding="utf-8")
        for match in MARKED.finditer(code):
            yield (source_file, code.count("\n", 0, match.start()) + 1,
                   " ".join(LITERAL.findall(match.group(1))))


def text_of(literals):
    """The text the literals make, as the compiler joins and unescapes them."""
    joined = "".join(literal[1:-1] for literal in LITERAL.findall(literals))
    return joined.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def main():
    output, source_list = sys.argv[1:]
    sources = Path(source_list).read_text().split()
    lines = ["// Made by translations/user_texts.py from the sources' QUINDLE_TEXT marks;",
             "// read by lupdate only."]
    seen = set()
    for _, _, literals in marked(sources):
        if literals not in seen:
            seen.add(literals)
            lines.append(f'QT_TRANSLATE_NOOP("quindle", {literals})')
    text = "\n".join(lines) + "\n"
    # Unchanged texts leave the file as it was.
    if not Path(output).exists() or Path(output).read_text(encoding="utf-8") != text:
        Path(output).write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
