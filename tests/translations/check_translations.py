#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks a translators' file against the sources: every message translated, none left
over from texts that are gone, nothing marked that the file lacks, every core text in
the context the program looks it up in, and each translation keeping its source's
placeholders and accelerator.

check_translations.py TS_FILE SOURCE_LIST LUPDATE [LUPDATE_OPTION...]
"""

import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PLACEHOLDER = re.compile(r"%[1-9]")
# QUINDLE_TEXT("..." "...") with its adjacent literals joined.
MARKED = re.compile(r'QUINDLE_TEXT\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def messages(ts_file):
    """(context, source) -> (translation, its type or None) for every message."""
    found = {}
    for context in ET.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            found[(name, message.findtext("source"))] = (
                translation.text or "", translation.get("type"))
    return found


def accelerators(text):
    return re.findall(r"&(?!&)(.)", text.replace("&&", ""))


def faults_of_file(found):
    faults = []
    for (context, source), (translation, kind) in sorted(found.items()):
        where = f"{context}: {source!r}"
        if kind is not None:
            faults.append(f"{where} is {kind}")
            continue
        if not translation.strip():
            faults.append(f"{where} has no translation")
        if sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(translation)):
            faults.append(f"{where}: placeholders differ in {translation!r}")
        if len(accelerators(source)) != len(accelerators(translation)):
            faults.append(f"{where}: accelerator lost or added in {translation!r}")
    return faults


def faults_of_rerun(ts_file, sources, lupdate, options):
    """What lupdate would change: texts marked in the sources that the file lacks."""
    with tempfile.TemporaryDirectory() as folder:
        copy = Path(folder) / Path(ts_file).name
        shutil.copy(ts_file, copy)
        subprocess.run([lupdate, *options, f"@{sources}", "-ts", str(copy)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        before, after = messages(ts_file), messages(copy)
    return [f"{context}: {source!r} is marked in the sources but not in the file"
            for (context, source) in sorted(set(after) - set(before))] + [
            f"{context}: {source!r} is no longer marked in the sources"
            for (context, source) in sorted(set(before) - set(after))]


def faults_of_core_texts(found, sources):
    """Translated() looks every QUINDLE_TEXT up in the context "quindle"; the tools put one
    elsewhere when it stands in a member function or after a qualified return type."""
    faults = []
    for source_file in Path(sources).read_text().split():
        code = Path(source_file).read_text(encoding="utf-8")
        for match in MARKED.finditer(code):
            text = "".join(LITERAL.findall(match.group(1)))
            text = text.encode("latin-1", "backslashreplace").decode("unicode_escape")
            if ("quindle", text) not in found:
                line = code.count("\n", 0, match.start()) + 1
                faults.append(f"{source_file}:{line}: {text!r} is not in the context quindle")
    return faults


def main():
    ts_file, sources, lupdate, *options = sys.argv[1:]
    found = messages(ts_file)
    faults = (faults_of_file(found) + faults_of_rerun(ts_file, sources, lupdate, options) +
              faults_of_core_texts(found, sources))
    for fault in faults:
        print(fault)
    print(f"{len(found)} messages, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
