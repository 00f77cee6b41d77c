#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Each layer's sources are compiled with their own target's flags: a header of a
layer the target may use is found, one of a layer above it (or beside it) is not.

Usage: check_layers.py BUILD_DIR. Reads BUILD_DIR/compile_commands.json, and for each
case compiles (syntax only) a one-line file holding the include with the flags of a
source of that layer."""

import json
import os
import shlex
import subprocess
import sys
import tempfile

# (a source of the layer, headers it must see, headers it must not see)
CASES = [
    ("base/program_paths.cpp", ["base/file_io.h"],
     ["platform/notifier.h", "core/transfer.h"]),
    ("core/transfer.cpp", ["base/file_io.h", "platform/notifier.h"],
     ["adapters/curl/curl_transfer.h", "adapters/qt_core/qt_user_locale.h",
      "help/help_system.h", "headless/headless_run.h", "ui/tfrm_main.h"]),
    ("adapters/curl/curl_ftp.cpp", ["platform/internet_client.h", "base/ascii_text.h"],
     ["core/transfer.h", "adapters/sodium/sodium_secret_protector.h"]),
    ("adapters/sodium/sodium_secret_protector.cpp", ["platform/secret_protector.h"],
     ["core/settings_file.h", "adapters/curl/curl_transfer.h"]),
    ("adapters/qt_core/qt_user_locale.cpp", ["platform/user_locale.h"],
     ["core/rate_text.h", "ui/scale_label.h"]),
    ("adapters/qt_widgets/qt_shell.cpp", ["platform/shell.h"],
     ["core/settings_file.h", "ui/tfrm_main.h"]),
    ("adapters/qt_dbus/freedesktop_notifier.cpp", ["platform/desktop_notifier.h"],
     ["core/run_notice.h", "adapters/qt_widgets/qt_notifier.h", "ui/tfrm_main.h"]),
    ("help/help_system.cpp", ["help/engine/chm_map.h"],
     ["core/transfer.h", "platform/notifier.h", "ui/tfrm_main.h"]),
    # The run without a window is handed its adapters by app/: it builds none.
    ("headless/headless_run.cpp", ["core/run_controller.h", "adapters/posix/stop_signals.h"],
     ["ui/tfrm_main.h", "ui/options/tfrm_options.h", "adapters/curl/curl_internet_client.h",
      "adapters/sodium/sodium_secret_protector.h"]),
    ("serve/serve_main.cpp", ["core/incompressible_data.h", "base/file_io.h",
                              "adapters/posix/stop_signals.h"],
     ["ui/tfrm_main.h", "headless/headless_run.h", "adapters/curl/curl_internet_client.h",
      "help/help_system.h"]),
    ("ui/tfrm_main.cpp", ["core/run_controller.h", "help/help_system.h"],
     ["headless/headless_run.h", "adapters/curl/curl_internet_client.h"]),
    ("ui/options/tfrm_options.cpp", ["core/settings_file.h"],
     ["ui/tfrm_main.h", "adapters/curl/curl_internet_client.h"]),
    ("app/main.cpp", ["ui/tfrm_main.h", "headless/headless_run.h",
                      "adapters/curl/curl_internet_client.h"], []),
]


def flags_of(commands, source):
    for entry in commands:
        if entry["file"].endswith("/" + source):
            words = entry.get("arguments") or shlex.split(entry["command"])
            kept, skip = [], False
            for word in words[1:]:
                if skip:
                    skip = False
                elif word in ("-o", "-c"):
                    skip = True
                elif not word.endswith(source):
                    kept.append(word)
            return words[0], kept, entry["directory"]
    sys.exit(f"{source} is not in the compile commands")


def compiles(compiler, flags, directory, header):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp") as probe:
        probe.write(f'#include "{header}"\n')
        probe.flush()
        result = subprocess.run([compiler, *flags, "-fsyntax-only", probe.name],
                                cwd=directory, capture_output=True, text=True)
    if result.returncode == 0:
        return True
    if "No such file" in result.stderr or "not found" in result.stderr:
        return False
    sys.exit(f"including {header} failed for another cause:\n{result.stderr}")


def main():
    with open(os.path.join(sys.argv[1], "compile_commands.json")) as file:
        commands = json.load(file)
    wrong = []
    for source, allowed, refused in CASES:
        compiler, flags, directory = flags_of(commands, source)
        for header in allowed:
            if not compiles(compiler, flags, directory, header):
                wrong.append(f"{source}: {header} is not found")
        for header in refused:
            if compiles(compiler, flags, directory, header):
                wrong.append(f"{source}: {header} is found, against the layers")
    for line in wrong:
        print(line)
    print(f"{len(CASES)} layers checked, {len(wrong)} wrong")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
