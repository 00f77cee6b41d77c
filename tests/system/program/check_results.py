#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads what quindle --run wrote with the standard readers, for the headless tests.

  check_results.py json SCHEMA FILE  every line of FILE is one object valid by SCHEMA
  check_results.py csv FILE          FILE is RFC 4180 with a header; prints the records
                                     as a JSON list of objects (field name -> text)
Exit status 0 when the file reads, 1 with the reason on stderr otherwise.
"""
import csv
import io
import json
import sys

import jsonschema


def check_json(schema_path, path):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    if lines[-1] != "":
        sys.exit("the last line does not end in a line feed")
    for number, line in enumerate(lines[:-1], 1):
        errors = [e.message for e in validator.iter_errors(json.loads(line))]
        if errors:
            sys.exit(f"line {number}: " + "; ".join(errors))


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    if not text.endswith("\r\n"):
        sys.exit("the last record does not end in CR LF")
    rows = list(csv.DictReader(io.StringIO(text, newline=""), strict=True))
    json.dump(rows, sys.stdout)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "json":
        check_json(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "csv":
        read_csv(sys.argv[2])
    else:
        sys.exit(__doc__)
