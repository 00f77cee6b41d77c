#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks a translators' file against the sources: every message translated, none left
over from texts that are gone, nothing marked that the file lacks, every core text in
the context the program looks it up in, and each translation keeping its source's
placeholders and accelerator.

check_translations.py TS_FILE SOURCE_LIST USER_TEXTS_PY LUPDATE [LUPDATE_OPTION...]
(USER_TEXTS_PY: translations/user_texts.py, which collects the core's marked texts)
"""

import importlib.util
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PLACEHOLDER = re.compile(r"%[1-9]")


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


def faults_of_rerun(ts_file, sources, user_texts, lupdate, options):
    """What lupdate would change: texts marked in the sources that the file lacks."""
    with tempfile.TemporaryDirectory() as folder:
        copy = Path(folder) / Path(ts_file).name
        shutil.copy(ts_file, copy)
        collected = Path(folder) / "user_texts.cpp"
        subprocess.run([sys.executable, user_texts.__file__, str(collected), sources], check=True)
        subprocess.run([lupdate, *options, f"@{sources}", str(collected), "-ts", str(copy)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        before, after = messages(ts_file), messages(copy)
    return [f"{context}: {source!r} is marked in the sources but not in the file"
            for (context, source) in sorted(set(after) - set(before))] + [
            f"{context}: {source!r} is no longer marked in the sources"
            for (context, source) in sorted(set(before) - set(after))]


def faults_of_core_texts(found, sources, user_texts):
    """Translated() looks every QUINDLE_TEXT up in the context "quindle"."""
    return [f"{source_file}:{line}: {user_texts.text_of(literals)!r} is not in the context "
            "quindle"
            for source_file, line, literals in user_texts.marked(Path(sources).read_text().split())
            if ("quindle", user_texts.text_of(literals)) not in found]


def load(path):
    spec = importlib.util.spec_from_file_location("user_texts", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main():
    ts_file, sources, user_texts_py, lupdate, *options = sys.argv[1:]
    user_texts = load(user_texts_py)
    found = messages(ts_file)
    faults = (faults_of_file(found) +
              faults_of_rerun(ts_file, sources, user_texts, lupdate, options) +
              faults_of_core_texts(found, sources, user_texts))
    for fault in faults:
        print(fault)
    print(f"{len(found)} messages, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
