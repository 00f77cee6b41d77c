# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program through a screen reader's ears: AT-SPI on a bus of its own.

Run by under_window_manager and under_accessibility_bus (see tests/ui/CMakeLists.txt)
with Debian's python3 (pyatspi). Listens to the events Orca listens to, presses Start
through its accessibility action, follows the run against the loopback servers, opens
Configure and the help the same way, reads the help topic as a document, and opens the
Details and the History from a result panel.

Usage: screen_reader_test.py BIN (the folder of quindle and what it finds beside it)
Exits 0 when everything was heard, 1 on a failure, 77 without the test servers.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi
from gi.repository import GLib

# An action's caller waits for its answer; the run and the dialog must not keep it.
ACTION_BOUND = 1.0
LISTENED = [
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
    "object:text-changed:insert",
    "object:text-changed:delete",
    "object:state-changed:showing",
]
failures = []
app_of = [None]  # the program's application object, for what a timeout prints


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)
    return condition


class Heard:
    """Every event, with when it arrived and from which object (by its name)."""

    def __init__(self):
        self.events = []
        self.read_out = []  # (name, text) of each notification that showed

    def __call__(self, event):
        try:
            source = event.source.name
        except Exception:  # the object may be gone already
            source = "?"
        self.events.append((time.monotonic(), event.type, source, event.any_data))
        if event.type.startswith("object:state-changed:showing") and event.detail1:
            try:
                if event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                    # What Orca reads out by itself: the notification's text as it shows.
                    self.read_out.append((source, event.source.queryText().getText(0, -1)))
            except Exception:
                pass

    def texts(self, source):
        return [
            str(data)
            for _, kind, name, data in self.events
            if kind.startswith("object:text-changed:insert") and name == source
        ]

    def values(self, source):
        return [
            when
            for when, kind, name, _ in self.events
            if kind.startswith("object:property-change:accessible-value") and name == source
        ]


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def find(root, name=None, role=None):
    for node in walk(root):
        try:
            if (name is None or node.name == name) and (role is None or node.getRole() == role):
                return node
        except Exception:
            continue
    return None


def fresh(node):
    """The node (and what is under it) as the program has it now, not as the bus client
    cached it."""
    node.clearCache()
    return node


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def showing_button(app, name):
    for window in [app.getChildAtIndex(i) for i in range(app.childCount)]:
        if window is not None and showing(fresh(window)):
            button = find(window, name=name, role=pyatspi.ROLE_PUSH_BUTTON)
            if button is not None:
                return button
    return None


def showing_window(app, name):
    for window in [app.getChildAtIndex(i) for i in range(app.childCount)]:
        if window is not None and window.name == name and showing(fresh(window)):
            return window
    return None


def press(node):
    """The node's first action (Press), and how long its caller waited."""
    action = node.queryAction()
    started = time.monotonic()
    action.doAction(0)
    return time.monotonic() - started


class Wait:
    def __init__(self, condition, seconds, what):
        self.condition, self.deadline, self.what = condition, time.monotonic() + seconds, what


def drive(scenario):
    """Runs the scenario's steps from the event loop, so that events keep arriving;
    each step waits (bounded) for its condition."""
    steps = scenario()
    waiting = [None]
    app_of[0] = None

    def advance(value):
        try:
            waiting[0] = steps.send(value)
        except StopIteration:
            pyatspi.Registry.stop()
        except Exception as error:  # a failed call on the bus ends the test too
            traceback.print_exc()
            check(False, "the scenario raised %r" % error)
            pyatspi.Registry.stop()

    def tick():
        wait = waiting[0]
        if wait is None:
            return False
        try:
            result = wait.condition()
        except Exception:
            result = None
        if result:
            advance(result)
        elif time.monotonic() > wait.deadline:
            check(False, "timed out waiting for " + wait.what)
            for i in range(app_of[0].childCount if app_of[0] else 0):
                node = app_of[0].getChildAtIndex(i)
                print("  window:", node.getRoleName(), repr(node.name), flush=True)
            pyatspi.Registry.stop()
            return False
        return True

    def begin():
        advance(None)
        GLib.timeout_add(50, tick)
        return False

    GLib.idle_add(begin)
    pyatspi.Registry.start()


def settings(servers):
    return f"""[Download]
DoTest=1
DownloadFileURL=http://127.0.0.1:{servers['QUINDLE_TEST_HTTP_PORT']}/limit/1m/10m.bin
DownloadFileSize=10000000
[Upload]
DoTest=1
FTPHost=127.0.0.1
FTPPort={servers['QUINDLE_TEST_FTP_SLOW_PORT']}
FTPUser={servers['QUINDLE_TEST_FTP_USER']}
FTPPass={servers['QUINDLE_TEST_FTP_PASS']}
FTPDir=
UploadSize=600000
[Misc]
SaveResults=0
MaxKbps=20000
MaxTestTime=4
"""


def scenario_of(heard, name):
    def scenario():
        app = yield Wait(lambda: find(pyatspi.Registry.getDesktop(0), name=name), 30,
                         "the program on the accessibility bus")
        app_of[0] = app
        start = yield Wait(lambda: find(app, name="Start Test", role=pyatspi.ROLE_PUSH_BUTTON),
                           20, "the Start Test button")
        status = find(app, name="Status")
        check(status is not None and status.getRole() == pyatspi.ROLE_NOTIFICATION,
              "the status line is a notification, read out as it changes")
        check(start.description == "Start the speed test", "Start says it starts the test")
        for label in ("Downstream bit rate", "Upstream byte rate"):
            node = find(app, name=label)
            check(node is not None and node.description == "not measured yet",
                  label + " reads 'not measured yet' before any run")

        took = press(start)
        check(took < ACTION_BOUND, "Start's action returned in %.2f s" % took)
        stop = yield Wait(lambda: find(app, name="Stop Test"), 5, "the Stop Test caption")
        check(stop.description == "Stop the speed test",
              "while running, the button says it stops: %r" % stop.description)
        run_began = time.monotonic()
        yield Wait(lambda: "Testing Complete." in heard.texts("Status"), 60,
                   "'Testing Complete.' heard")
        run_took = time.monotonic() - run_began
        yield Wait(lambda: find(app, name="Start Test"), 5, "Start Test again")

        statuses = heard.texts("Status")
        check(statuses[:3] == ["Testing downstream speed...", "Testing upstream speed...",
                               "Testing Complete."], "the statuses heard in order: %s" % statuses)
        countdown = heard.texts("Seconds left")
        check(any(re.fullmatch(r"\d+", t) for t in countdown),
              "the countdown heard: %s" % countdown)
        for label, unit in (("Downstream bit rate", r"(Kbits|Mbits)/sec"),
                            ("Downstream byte rate", r"KBytes/sec"),
                            ("Upstream bit rate", r"(Kbits|Mbits)/sec"),
                            ("Upstream byte rate", r"KBytes/sec")):
            results = heard.texts(label)
            check(any(re.fullmatch(r"[\d.,]+ " + unit, t) for t in results),
                  "%s heard: %s" % (label, results))
        # Read out by a screen reader without focus: the statuses and the four results,
        # never the countdown.
        read_out = [text for name, text in heard.read_out]
        print("read out:", read_out, flush=True)
        check([t for name, t in heard.read_out if name == "Status"][:3] == statuses[:3],
              "the statuses read out as they appeared")
        for label in ("Downstream bit rate", "Downstream byte rate", "Upstream bit rate",
                      "Upstream byte rate"):
            check(any(name == label and text for name, text in heard.read_out),
                  label + " read out when it appeared")
        check(not any(name == "Seconds left" for name, _ in heard.read_out),
              "the countdown is not read out every second")
        for bar in ("Downstream speed bar", "Upstream speed bar"):
            told = heard.values(bar)
            print("%s: %d value events in %.1f s" % (bar, len(told), run_took), flush=True)
            # The live rate at most about once a second (one more for the reset).
            check(1 <= len(told) <= run_took + 3,
                  "%s told %d times in a run of %.1f s" % (bar, len(told), run_took))

        # Stopped through the same action: the call returns at once, the cancel notice
        # shows (and is answered), and the window is idle again.
        took = press(find(app, name="Start Test", role=pyatspi.ROLE_PUSH_BUTTON))
        check(took < ACTION_BOUND, "Start's action returned in %.2f s (second run)" % took)
        stop = yield Wait(lambda: find(app, name="Stop Test"), 5, "the second run")
        yield Wait(lambda: heard.texts("Seconds left")[len(countdown):], 10,
                   "the second run's countdown")
        took = press(stop)
        check(took < ACTION_BOUND, "Stop's action returned in %.2f s" % took)
        ok = yield Wait(lambda: showing_button(app, "OK"), 10, "the cancel notice's OK")
        took = press(ok)
        check(took < ACTION_BOUND, "OK's action returned in %.2f s" % took)
        yield Wait(lambda: find(app, name="Start Test"), 15, "Start Test after the stop")
        # The stopped run unwinds (it deletes what it stored) before the tools return.
        configure = find(fresh(app), name="Configure", role=pyatspi.ROLE_PUSH_BUTTON)
        yield Wait(lambda: fresh(configure).getState().contains(pyatspi.STATE_ENABLED), 15,
                   "Configure enabled again after the stop")
        check(heard.texts("Status")[-1:] == ["Test cancelled."],
              "the stop heard: %s" % heard.texts("Status")[-2:])

        took = press(configure)
        check(took < ACTION_BOUND, "Configure's action returned in %.2f s" % took)
        dialog = find(app, role=pyatspi.ROLE_DIALOG)  # made hidden when the program starts
        yield Wait(lambda: showing(fresh(dialog)), 10, "the options dialog to show")
        cancel = find(dialog, name="Cancel", role=pyatspi.ROLE_PUSH_BUTTON)
        if check(cancel is not None, "the dialog has Cancel"):
            took = press(cancel)
            check(took < ACTION_BOUND, "Cancel's action returned in %.2f s" % took)
            yield Wait(lambda: not showing(fresh(dialog)), 10, "the options dialog to close")

        help_button = find(fresh(app), name="Help", role=pyatspi.ROLE_PUSH_BUTTON)
        took = press(help_button)
        check(took < ACTION_BOUND, "Help's action returned in %.2f s" % took)
        topic = yield Wait(lambda: find(app, name="Help topic"), 10, "the help topic")
        yield from read_topic(topic)
        yield from open_views(app)

    return scenario


def open_views(app):
    """A result panel is a part of its own: its figures are read, its action opens the
    Details of the run, whose History button opens every run."""
    panel = find(fresh(app), name="Downstream Speed")
    if not check(panel is not None, "the downstream panel on the bus"):
        return
    check(re.match(r"[\d.,]+ (Kbits|Mbits)/sec, [\d.,]+ KBytes/sec\. ", panel.description),
          "the panel reads its figures: %r" % panel.description)
    took = press(panel)
    check(took < ACTION_BOUND, "the panel's action returned in %.2f s" % took)
    details = yield Wait(lambda: showing_window(app, "Details of the Run"), 10, "the Details")
    history = find(details, name="History...", role=pyatspi.ROLE_PUSH_BUTTON)
    if check(history is not None, "the Details have a History button"):
        took = press(history)
        check(took < ACTION_BOUND, "History's action returned in %.2f s" % took)
        yield Wait(lambda: showing_window(app, "History of Every Run"), 10, "the History")


def read_topic(topic):
    check(topic.getRole() in (pyatspi.ROLE_DOCUMENT_FRAME, pyatspi.ROLE_DOCUMENT_TEXT,
                              pyatspi.ROLE_DOCUMENT_WEB),
          "the help topic is a document (%s)" % topic.getRoleName())
    headings = yield Wait(lambda: [n for n in walk(topic) if n.getRole() == pyatspi.ROLE_HEADING],
                          5, "headings in the help topic")
    check(any(h.name for h in headings), "the headings have their text: %s"
          % [h.name for h in headings])
    links = [n for n in walk(topic) if n.getRole() == pyatspi.ROLE_LINK]
    if not check(links, "links in the help topic"):
        return
    first = headings[0].name
    link = links[0]
    print("headings:", [h.name for h in headings], "links:", [n.name for n in links][:5],
          flush=True)
    took = press(link)
    check(took < ACTION_BOUND, "a link's action returned in %.2f s" % took)

    def moved():
        now = [n.name for n in walk(fresh(topic)) if n.getRole() == pyatspi.ROLE_HEADING]
        return now and now[0] != first
    yield Wait(moved, 10, "the link '%s' to open its topic" % link.name)


def main():
    bin_dir = sys.argv[1]
    try:
        servers = {k: os.environ[k] for k in (
            "QUINDLE_TEST_HTTP_PORT", "QUINDLE_TEST_FTP_SLOW_PORT", "QUINDLE_TEST_FTP_USER",
            "QUINDLE_TEST_FTP_PASS")}
    except KeyError:
        print("screen_reader_test: no test servers (scripts/test-servers env)", flush=True)
        return 77
    folder = tempfile.mkdtemp(prefix="quindle-atspi-")
    name = "qatspi%d" % os.getpid()
    copy = os.path.join(folder, name)
    shutil.copy(os.path.join(bin_dir, "quindle"), copy)
    # The help engine, the help file, and the checker the engine runs on the file.
    for beside in ("hhctrl.so", "quindle.chm", "quindle-chm-check"):
        shutil.copy(os.path.join(bin_dir, beside), folder)
    with open(copy + ".ini", "w") as ini:
        ini.write(settings(servers))

    heard = Heard()
    for kind in LISTENED:
        pyatspi.Registry.registerEventListener(heard, kind)
    window = subprocess.Popen([copy])
    try:
        drive(scenario_of(heard, "Quindle"))
    finally:
        window.terminate()
        try:
            window.wait(10)
        except subprocess.TimeoutExpired:
            window.kill()
        ftp_root = os.environ.get("QUINDLE_TEST_FTP_ROOT")
        if ftp_root and os.path.exists(os.path.join(ftp_root, name)):
            os.remove(os.path.join(ftp_root, name))
        shutil.rmtree(folder, ignore_errors=True)
    print("screen_reader_test: %d failure(s)" % len(failures), flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
