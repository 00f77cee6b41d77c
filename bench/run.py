# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Sets the installed Quindle beside the curl tool on the same loopback servers.

Run by scripts/bench inside a virtual display (Xvfb, Qt's xcb platform), with the
program installed into a scratch prefix and the servers' env file. The program is
driven as a user drives it: its settings file beside it, a synthetic click (XTEST) on
Start Test, the rate read from its results log. Each case alternates ours and curl's
run, after one uncounted warm-up, for at least seven rounds, and prints the median,
the spread and the machine's load. Nothing here asserts: the table is the result. One case sets the program's own far end
(quindle --serve) beside nginx as the server of the same download.
"""

import json
import os
import re
import resource
import select
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, display, protocol
from Xlib.ext import xtest

GIB = 1 << 30
DIALOG_MAX = 99_999_999  # the largest size the Configure dialog takes
SMALL = 1000  # the file of the runs whose cost is taken off as start-up
# The Stop case's file: the largest the settings file takes (a 32-bit Integer), so that
# a fast loopback run is still going when the click comes (1 GiB could end within 0.25 s).
STOP_SIZE = (1 << 31) - 1
ROUNDS = max(1, int(os.environ.get("QUINDLE_BENCH_ROUNDS", "7")))
PING_SPACING = 0.001


def load_env(path):
    env = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            if key:
                env[key] = value
    return env


def load():
    return os.getloadavg()[0]


def cpu_of(usage):
    return usage.ru_utime + usage.ru_stime


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class Screen:
    """The X display: finds the program's window, clicks, and watches for maps and pings."""

    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        # Maps of new windows, and the answers to _NET_WM_PING, which the program
        # sends to the root window.
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
        self.wm_protocols = self.d.intern_atom("WM_PROTOCOLS")
        self.ping_atom = self.d.intern_atom("_NET_WM_PING")
        self.pid_atom = self.d.intern_atom("_NET_WM_PID")
        self.d.sync()
        self.serial = 0

    def events(self, deadline):
        """Yields (arrival time, event) until the deadline or until the caller stops."""
        while True:
            while self.d.pending_events():
                yield time.monotonic(), self.d.next_event()
            left = deadline - time.monotonic()
            if left <= 0:
                return
            select.select([self.d], [], [], min(left, 0.01))

    def drain(self):
        for _ in self.events(time.monotonic()):
            pass

    def window_of(self, pid, timeout=20):
        deadline = time.monotonic() + timeout
        for _, e in self.events(deadline):
            if e.type == X.MapNotify and not e.override:
                prop = e.window.get_full_property(self.pid_atom, X.AnyPropertyType)
                if prop and prop.value[0] == pid and e.window.get_wm_name() == "Quindle":
                    return e.window
        raise RuntimeError("no Quindle window appeared")

    def origin(self, window):
        c = window.translate_coords(self.root, 0, 0)
        return -c.x, -c.y

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def click(self):
        """A click where the pointer is; returns the time it was handed to the server."""
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        sent = time.monotonic()
        self.d.flush()
        return sent

    def first_map_after(self, ignore, timeout):
        """The time the next ordinary window (not ignore) is mapped, and that window."""
        for at, e in self.events(time.monotonic() + timeout):
            if e.type == X.MapNotify and not e.override and e.window.id != ignore.id:
                return at, e.window
        return None, None

    def ping(self, window, timeout=2.0):
        """How long the program takes to answer a _NET_WM_PING: it answers in its pump."""
        self.serial += 1
        event = protocol.event.ClientMessage(
            window=window, client_type=self.wm_protocols,
            data=(32, [self.ping_atom, self.serial, window.id, 0, 0]))
        sent = time.monotonic()
        window.send_event(event)
        self.d.flush()
        for at, e in self.events(sent + timeout):
            if (e.type == X.ClientMessage and e.window.id == self.root.id
                    and e.data[1][1] == self.serial):
                return at - sent
        return timeout

    def longest_ping(self, window, until):
        longest = 0.0
        while time.monotonic() < until:
            longest = max(longest, self.ping(window))
            time.sleep(PING_SPACING)
        return longest


class Program:
    """One start of the installed program with a settings file of the case's own."""

    def __init__(self, folder, home):
        self.folder = folder
        self.exe = os.path.join(folder, "quindle")
        self.log = os.path.join(folder, "quindle.log")
        self.env = dict(os.environ, QT_QPA_PLATFORM="xcb", HOME=home,
                        XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_STATE_HOME=os.path.join(home, "state"))

    def write_settings(self, download=None, upload=None, max_time=99, connections=1):
        url, size = download or ("", 0)
        host, port, user, password = upload or ("", 0, "", "")
        with open(os.path.join(self.folder, "quindle.ini"), "w") as f:
            f.write("[Download]\nDoTest=%d\nDownloadFileURL=%s\nDownloadFileSize=%d\n"
                    "[Upload]\nDoTest=%d\nFTPHost=%s\nFTPPort=%s\nFTPUser=%s\nFTPPass=%s\n"
                    "FTPDir=\n[Misc]\nSaveResults=1\nMaxKbps=9999\nMaxTestTime=%d\n"
                    "Connections=%d\n[Program]\nXPos=0\nYPos=0\n"
                    % (bool(download), url, size, bool(upload), host, port, user, password,
                       max_time, connections))

    def start(self, screen):
        if os.path.exists(self.log):
            os.remove(self.log)
        screen.drain()
        self.proc = subprocess.Popen([self.exe], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = screen.window_of(self.proc.pid)
        x, y = screen.origin(self.window)
        # Start Test (Stop Test while running) is the toolbar's first button.
        self.button = (x + 25, y + 20)
        screen.move(*self.button)
        time.sleep(0.3)  # first paints, fonts
        screen.drain()
        self.idle_peak_kib = peak_rss_kib(self.proc.pid)

    def entry(self, timeout=120):
        """The log entry of the run, once it is written whole."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                with open(self.log, "rb") as f:
                    text = f.read().decode("latin-1")
                if "=" * 71 in text:
                    return text
            except FileNotFoundError:
                pass
            time.sleep(0.002)
        raise RuntimeError("no log entry within %d s" % timeout)

    def end(self):
        """Ends the program as the desktop would (SIGTERM) and reaps it."""
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()

    def run(self, screen):
        """Start, click Start Test, wait for the entry, end; returns the figures. The CPU
        is the whole process's, as for curl (from the kernel's account of reaped children)."""
        before = resource_children()
        self.start(screen)
        screen.click()
        text = self.entry()
        run_peak = peak_rss_kib(self.proc.pid)
        self.end()
        return {"entry": text, "cpu": resource_children() - before,
                "added_mib": (run_peak - self.idle_peak_kib) / 1024.0}


def resource_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def add_counts(counts, strace_summary):
    """Adds the calls of each system call in an strace -c summary to counts (ppoll as poll)."""
    seen = {}
    with open(strace_summary) as f:
        for line in f:
            m = re.match(r"\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)\s*$", line)
            if m and m.group(2) != "total":
                name = "poll" if m.group(2) == "ppoll" else m.group(2)
                seen[name] = seen.get(name, 0) + int(m.group(1))
    for name, calls in seen.items():
        counts.setdefault(name, []).append(calls)


def kbytes_per_second(entry, direction):
    m = re.search(r"%s Speed: +\S+ \S+ +\((\d+) KBytes/sec\)" % direction, entry)
    if not m:
        raise RuntimeError("no %s rate in the log entry:\n%s" % (direction, entry))
    return int(m.group(1))


class Bench:
    def __init__(self, prefix, env, work):
        self.env = env
        self.work = work
        self.screen = Screen()
        home = os.path.join(work, "home")
        os.makedirs(home)
        self.prefix = prefix
        self.program = Program(self.copy_of(prefix, "down"), home)
        self.http = "http://127.0.0.1:%s" % env["QUINDLE_TEST_HTTP_PORT"]
        self.files = os.path.join(env["QUINDLE_TEST_HTTP_ROOT"], "files")
        self.ftp = ("127.0.0.1", env["QUINDLE_TEST_FTP_PORT"], env["QUINDLE_TEST_FTP_USER"],
                    env["QUINDLE_TEST_FTP_PASS"])
        self.ftp_log = os.path.join(env["QUINDLE_TEST_FTP_ROOT"], "..", "ftp.log")
        self.netrc = os.path.join(work, "netrc")
        with open(os.open(self.netrc, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
            f.write("machine 127.0.0.1 login %s password %s\n" % (self.ftp[2], self.ftp[3]))
        self.baseline = {}

    def copy_of(self, prefix, name):
        """A copy of the installed program's folder (bin/quindle links to the program)."""
        folder = os.path.join(self.work, name)
        installed = os.path.dirname(os.path.realpath(os.path.join(prefix, "bin", "quindle")))
        shutil.copytree(installed, folder)
        return folder

    def serve(self, name, size):
        path = os.path.join(self.files, name)
        with open(path, "wb") as f:
            f.truncate(size)
        with open(path, "rb") as f:  # warm: the page cache holds it for both tools
            while f.read(1 << 20):
                pass
        return self.http + "/files/" + name

    def clean_up(self):
        for name in ("small.bin", "1g.bin", "dialog-max.bin", "paced.bin", "stop.bin",
                     "shaped.bin", "far-end.bin"):
            path = os.path.join(self.files, name)
            if os.path.exists(path):
                os.remove(path)

    # --- one run of each side -------------------------------------------------

    def ours_download(self, url, size, max_time=99):
        self.program.write_settings(download=(url, size), max_time=max_time)
        figures = self.program.run(self.screen)
        figures["rate"] = kbytes_per_second(figures["entry"], "Download") * 1000.0
        return figures

    def curl(self, *args):
        before = resource_children()
        out = subprocess.run(["curl", "-s", "--netrc-file", self.netrc, "-w",
                              "%{speed_download} %{speed_upload}"] + list(args),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        down, up = (float(x) for x in out.split()[-2:])
        return {"down": down, "up": up, "cpu": resource_children() - before}

    # --- the table --------------------------------------------------------------

    def row(self, case, figure, values, loads, goal="", fmt="%.3f"):
        values = sorted(values)
        med = statistics.median(values)
        spread = (fmt + "–" + fmt) % (values[0], values[-1])
        print("| %s | %s | %s | %s | %s | %.1f–%.1f |"
              % (case, figure, fmt % med, spread, goal, min(loads), max(loads)), flush=True)

    def note(self, text):
        print("|  | %s |  |  |  |  |" % text, flush=True)

    # --- the cases --------------------------------------------------------------

    def start_up_costs(self):
        """Each tool's CPU for a run of a 1000-byte file: taken off the big runs' CPU."""
        url = self.serve("small.bin", SMALL)
        ours, theirs = [], []
        self.ours_download(url, SMALL)
        for _ in range(ROUNDS):
            ours.append(self.ours_download(url, SMALL)["cpu"])
            theirs.append(self.curl("-o", "/dev/null", url)["cpu"])
        self.baseline = {"ours": statistics.median(ours), "curl": statistics.median(theirs)}

    def ceiling_download(self, label, name, size):
        url = self.serve(name, size)
        # The first transfer pays for cold caches on both sides; not counted.
        self.ours_download(url, size)
        self.curl("-o", "/dev/null", url)
        ratio, cpu_ratio, ours_gb, curl_gb, added, loads = [], [], [], [], [], []
        for _ in range(ROUNDS):
            loads.append(load())
            ours = self.ours_download(url, size)
            theirs = self.curl("-o", "/dev/null", url)
            ratio.append(ours["rate"] / theirs["down"])
            ours_cpu = (ours["cpu"] - self.baseline["ours"]) / (size / 1e9)
            curl_cpu = (theirs["cpu"] - self.baseline["curl"]) / (size / 1e9)
            ours_gb.append(ours_cpu)
            curl_gb.append(curl_cpu)
            cpu_ratio.append(ours_cpu / curl_cpu)
            added.append(ours["added_mib"])
            loads.append(load())
        case = "Download ceiling, %s" % label
        self.row(case, "our rate / curl's", ratio, loads, "≥ 1.0")
        self.row("", "CPU per GB, ours / curl's", cpu_ratio, loads, "≤ 1.0")
        self.row("", "CPU seconds per GB, ours", ours_gb, loads)
        self.row("", "CPU seconds per GB, curl", curl_gb, loads)
        self.row("", "peak memory the run adds to the idle window (MiB)", added, loads, "≤ 4",
                 "%.2f")

    def upload_program(self):
        """The program stores its own file: a copy of it grown to 1 GiB (the ELF loader
        reads only its segments) is the file both tools send."""
        if not hasattr(self, "uploader"):
            self.uploader = Program(self.copy_of(self.prefix, "up"), self.program.env["HOME"])
            os.truncate(self.uploader.exe, GIB)
        return self.uploader

    def ours_upload(self, max_time=99):
        """Our upload rate from the log, and the server's own count of the store."""
        program = self.upload_program()
        program.write_settings(upload=self.ftp, max_time=max_time)
        since = os.path.getsize(self.ftp_log)
        figures = program.run(self.screen)
        return (kbytes_per_second(figures["entry"], "Upload") * 1000.0,
                self.server_rate("quindle", since))

    def curl_upload(self, *args):
        """curl -T of the same file: its clock stops at the server's 226 (or its time
        limit); the delete follows outside it."""
        url = "ftp://127.0.0.1:%s/" % self.ftp[1]
        since = os.path.getsize(self.ftp_log)
        rate = self.curl("-T", self.upload_program().exe, *args, url)["up"]
        stored = self.server_rate("quindle", since)
        subprocess.run(["curl", "-s", "--netrc-file", self.netrc, "-o", "/dev/null",
                        "-Q", "DELE quindle", url], check=False)
        return rate, stored

    def server_rate(self, remote, since):
        """pyftpdlib's own account of the store of remote logged after offset since:
        the bytes it received per second of its data connection, and those seconds."""
        for _ in range(40):
            with open(self.ftp_log) as f:
                f.seek(since)
                for line in f:
                    m = re.search(r"STOR \S*/%s completed=\d bytes=(\d+) seconds=([\d.]+)"
                                  % re.escape(remote), line)
                    if m and float(m.group(2)) > 0:
                        return int(m.group(1)) / float(m.group(2)), float(m.group(2))
            time.sleep(0.05)
        return None

    def ceiling_upload(self):
        self.ours_upload()
        self.curl_upload()
        ratio, ours_vs_server, curl_vs_server, server_s, loads = [], [], [], [], []
        for _ in range(ROUNDS):
            loads.append(load())
            our_rate, our_store = self.ours_upload()
            curl_rate, curl_store = self.curl_upload()
            ratio.append(our_rate / curl_rate)
            if our_store and curl_store:
                ours_vs_server.append(our_rate / our_store[0])
                curl_vs_server.append(curl_rate / curl_store[0])
                server_s.append(our_store[1])
            loads.append(load())
        self.row("Upload ceiling, 1 GiB", "our rate / curl -T's", ratio, loads, "≥ 1.0")
        if server_s:
            self.row("", "our rate / the server's own (its STOR time)", ours_vs_server, loads)
            self.row("", "curl's rate / the server's own", curl_vs_server, loads)
            self.row("", "the server's STOR time for our store (s)", server_s, loads)

    def accuracy_download(self, seconds=5):
        name = "paced.bin"
        self.serve(name, GIB)
        for label, rate in (("1m", 1 << 20), ("10m", 10 << 20), ("50m", 50 << 20)):
            vs_curl, vs_limit, vs_served, loads = [], [], [], []
            for n in range(ROUNDS):
                loads.append(load())
                path = "/limit/%s/%s?round=%d" % (label, name, n)
                ours = self.ours_download(self.http + path + "-ours", GIB, max_time=seconds)
                theirs = self.curl("-o", "/dev/null", "--max-time", str(seconds),
                                   self.http + path + "-curl")
                vs_curl.append(ours["rate"] / theirs["down"])
                vs_limit.append(ours["rate"] / rate)
                vs_served.append(ours["rate"] / self.served(path + "-ours"))
                loads.append(load())
            case = "Download accuracy, %s/s for %d s" % (label.upper().replace("M", " MiB"),
                                                         seconds)
            self.row(case, "our rate / curl's", vs_curl, loads, "within 1 %")
            self.row("", "our rate / the configured rate", vs_limit, loads)
            self.row("", "our rate / what nginx logged it sent", vs_served, loads)

    def small_downloads(self):
        """Files that cross loopback in a blink: the clock runs from the request, so the
        bytes that come with the answer's headers carry their time. curl's clock also
        holds the connection's set-up, which ours leaves out."""
        for size in (1000, 100_000, 600_000, 1 << 20):
            name = "small-%d.bin" % size
            url = self.serve(name, size)
            self.ours_download(url, size)
            ratio, loads = [], []
            for _ in range(ROUNDS):
                loads.append(load())
                ratio.append(self.ours_download(url, size)["rate"] /
                             self.curl("-o", "/dev/null", url)["down"])
                loads.append(load())
            os.remove(os.path.join(self.files, name))
            self.row("Small file, %d bytes" % size, "our rate / curl's", ratio, loads, "≤ 1.5")

    def served(self, uri):
        """nginx's own account of a request: body bytes per second of request time."""
        log = os.path.join(self.env["QUINDLE_TEST_HTTP_ROOT"], "..", "nginx-timing.log")
        for _ in range(40):
            with open(log) as f:
                for line in f:
                    fields = line.split()
                    if len(fields) == 3 and fields[0] == uri:
                        return int(fields[1]) / float(fields[2])
            time.sleep(0.05)
        return float("nan")

    def shaped_link(self, seconds=5):
        """Run inside scripts/shaped-link: a real bottleneck, both directions cut by the
        time limit, against curl and against the rate TCP payload crosses the link at
        (full segments of 1448 payload bytes are 1514 bytes on the shaped loopback)."""
        link = os.environ["QUINDLE_SHAPED_LINK"]
        payload = int(link.split("kbit")[0]) * 1000 / 8 * 1448 / 1514
        url = self.serve("shaped.bin", GIB)
        down_curl, down_link, up_server, curl_up_server, up_link, loads = [], [], [], [], [], []
        for n in range(ROUNDS):
            loads.append(load())
            ours = self.ours_download(url + "?ours=%d" % n, GIB, max_time=seconds)
            theirs = self.curl("-o", "/dev/null", "--max-time", str(seconds),
                               url + "?curl=%d" % n)
            down_curl.append(ours["rate"] / theirs["down"])
            down_link.append(ours["rate"] / payload)
            our_rate, our_store = self.ours_upload(max_time=seconds)
            curl_rate, curl_store = self.curl_upload("--max-time", str(seconds))
            up_link.append(our_rate / payload)
            if our_store and curl_store:
                up_server.append(our_rate / our_store[0])
                curl_up_server.append(curl_rate / curl_store[0])
            loads.append(load())
        case = "Shaped link %s, %d s limit" % (link, seconds)
        self.row(case, "download: our rate / curl's", down_curl, loads)
        self.row("", "download: our rate / the link's payload rate", down_link, loads)
        self.row("", "upload: our rate / the link's payload rate", up_link, loads)
        if up_server:
            self.row("", "upload: our rate / the server's own count", up_server, loads)
            self.row("", "upload: curl -T's rate / the server's own count", curl_up_server,
                     loads)

    def shaped_links(self):
        """Each shaped link runs this script again inside scripts/shaped-link."""
        runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                              "shaped-link")
        for rate_kbit, queue_ms in ((4000, 1000), (50000, 20)):
            servers = os.path.join(self.work, "shaped-servers")
            result = subprocess.run([runner, "--servers", servers, str(rate_kbit), str(queue_ms),
                                     sys.executable, os.path.abspath(__file__), "--inside-link",
                                     self.prefix],
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            if result.returncode == 77:
                self.note("shaped link %d kbit/s: skipped, %s" % (rate_kbit,
                                                                  result.stderr.strip()))
                continue
            sys.stdout.write(result.stdout)
            if result.returncode != 0:
                self.note("shaped link %d kbit/s: failed (%d): %s"
                          % (rate_kbit, result.returncode, result.stderr.strip()[-300:]))
            sys.stdout.flush()

    def system_calls(self):
        """How often each tool reads the socket and polls for a 100 MB download (strace)."""
        url = self.http + "/files/100m.bin"
        counted = {"ours": {}, "curl": {}}
        out = os.path.join(self.work, "strace.txt")
        trace = ["strace", "-f", "-c", "-e", "trace=recvfrom,poll,ppoll", "-o", out]
        loads = []
        for _ in range(ROUNDS):
            loads.append(load())
            program = self.program
            program.write_settings(download=(url, 100_000_000))
            program.start(self.screen)
            # Attached once the window stands, so its start-up is not counted.
            tracer = subprocess.Popen(trace + ["-p", str(program.proc.pid)],
                                      stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            self.screen.click()
            program.entry()
            tracer.send_signal(signal.SIGINT)
            tracer.wait()
            program.end()
            add_counts(counted["ours"], out)
            subprocess.run(trace + ["curl", "-s", "-o", "/dev/null", url], check=False)
            add_counts(counted["curl"], out)
            loads.append(load())
        for call in ("recvfrom", "poll"):
            for side in ("ours", "curl"):
                self.row("System calls, 100 MB download" if call == "recvfrom" and side == "ours"
                         else "", "%s calls, %s" % (call, side), counted[side].get(call, [0]),
                         loads, "", "%d")

    def stop_round(self, url, size, stop_after, ping_from, connections=1):
        program = self.program
        program.write_settings(download=(url, size), max_time=30, connections=connections)
        program.start(self.screen)
        # The same probe on the idle window first: what the machine itself adds.
        idle = self.screen.longest_ping(program.window, time.monotonic() + stop_after - ping_from)
        started = self.screen.click()
        time.sleep(ping_from)
        gap = self.screen.longest_ping(program.window, started + stop_after)
        clicked = self.screen.click()
        mapped, box = self.screen.first_map_after(program.window, 5)
        name = box.get_wm_name() if box else None
        finished_first = os.path.exists(program.log)
        program.end()
        if mapped is None or name != "Information" or finished_first:
            return None, gap, idle
        return mapped - clicked, gap, idle

    def responsiveness(self):
        full = self.serve("stop.bin", STOP_SIZE)
        with StallServer() as stall:
            stalled = "http://127.0.0.1:%d/stall.bin" % stall.port
            for label, url, stop_after, n in (("full speed", full, 0.25, 1),
                                              ("full speed, 16 connections", full, 0.5, 16),
                                              ("stalled server", stalled, 0.5, 1)):
                self.stop_round(url, STOP_SIZE, stop_after, 0.05, n)
                latency, gaps, idle_gaps, loads, missed = [], [], [], [], 0
                for _ in range(ROUNDS):
                    loads.append(load())
                    ms, gap, idle = self.stop_round(url, STOP_SIZE, stop_after, 0.05, n)
                    if ms is None:
                        missed += 1
                    else:
                        latency.append(ms * 1000)
                    gaps.append(gap * 1000)
                    idle_gaps.append(idle * 1000)
                    loads.append(load())
                case = "Responsiveness, %s" % label
                if latency:
                    self.row(case, "Stop click to the cancel box mapped (ms)", latency, loads,
                             "≤ 30", "%.1f")
                    case = ""
                if missed:
                    self.note("%d rounds had no cancel box after the click (run already over)"
                              % missed)
                self.row(case, "longest gap between pumps (the longest answer to a ping, ms)",
                         gaps, loads, "≤ 25", "%.1f")
                self.row("", "the same probe on the idle window, before Start (ms)", idle_gaps,
                         loads, "", "%.1f")


    def headless_record(self, settings, direction):
        """quindle --run --json of the installed program on the settings file: the
        record of the direction, and the CPU the run took."""
        before = resource_children()
        out = subprocess.run([os.path.join(self.prefix, "bin", "quindle"), "--run", "--settings",
                              settings, "--json"], env=headless_env(self.work),
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True).stdout
        record = json.loads(out.strip().splitlines()[-1])[direction]
        return record, resource_children() - before

    def window_against_run(self):
        """The window's run beside quindle --run on the same settings file, alternated:
        the window adds its pumps and repaints to the same measurement."""
        url = self.serve("1g.bin", GIB)
        settings = os.path.join(self.program.folder, "quindle.ini")
        self.ours_download(url, GIB)  # warm
        ratio, loads = [], []
        for _ in range(ROUNDS):
            loads.append(load())
            window = self.ours_download(url, GIB)["rate"]
            record, _ = self.headless_record(settings, "download")
            ratio.append(window / (record["bytes"] / (record["milliseconds"] / 1000.0)))
            loads.append(load())
        self.row("Download, 1 GiB, in the window", "window's rate / --run's", ratio, loads,
                 "≥ 0.95")

    def parallel_from_far_end(self, seconds=5):
        """quindle --run over N connections from quindle --serve beside curl --parallel
        from it for the same time, alternated: the rates, and the CPU per GB of each; then
        the same for uploads to it beside curl -T."""
        size = 1000 * GIB  # more than either moves in the time
        settings = os.path.join(self.work, "parallel.ini")
        with FarEnd(self.prefix, "--max-bytes", str(size)) as far:
            url = "%s/download/%d" % (far.url, size)
            for n in (1, 4, 16):
                ratio, cpu_ratio, loads = [], [], []
                with open(settings, "w") as f:
                    f.write("[Download]\nDoTest=1\nDownloadFileURL=%s\nDownloadFileSize=%d\n"
                            "[Upload]\nDoTest=0\n[Misc]\nConnections=%d\nMaxKbps=99999999\n"
                            "MaxTestTime=%d\nSaveResults=0\nLatency=0\nHistory=0\n"
                            % (url, size, n, seconds))
                for _ in range(ROUNDS):
                    loads.append(load())
                    record, ours_cpu = self.headless_record(settings, "download")
                    ours = record["bytes"] * 8 / record["milliseconds"] / 1000.0  # Mbit/s
                    before = resource_children()
                    theirs = curl_parallel(url, n, seconds)
                    curl_cpu = resource_children() - before
                    ratio.append(ours / theirs)
                    cpu_ratio.append((ours_cpu / (record["bytes"] / 1e9)) /
                                     (curl_cpu / (theirs * seconds / 8 / 1000.0)))
                    loads.append(load())
                self.row("From quindle --serve, %d connection%s" % (n, "s" if n > 1 else ""),
                         "our rate / curl --parallel's", ratio, loads, "≥ 1.0")
                self.row("", "CPU per GB, ours / curl's", cpu_ratio, loads, "≤ 1.0")
            for n in (1, 4):
                self.upload_beside_curl(far.url + "/upload", n, seconds, settings)

    def upload_beside_curl(self, url, n, seconds, settings):
        """quindle --run storing N files on quindle --serve beside curl -T of as many at
        once, alternated; curl reads a sparse file of zeros the page cache holds."""
        size = 1000 * GIB
        source = os.path.join(self.work, "sparse.bin")
        with open(source, "wb") as f:
            f.truncate(size)
        with open(settings, "w") as f:
            f.write("[Download]\nDoTest=0\n[Upload]\nDoTest=1\nUploadURL=%s\nUploadSize=%d\n"
                    "[Misc]\nConnections=%d\nMaxKbps=99999999\nMaxTestTime=%d\nSaveResults=0\n"
                    "Latency=0\nHistory=0\n" % (url, size, n, seconds))
        args = ["curl", "-s", "--parallel", "--parallel-immediate", "--parallel-max", str(n),
                "--max-time", str(seconds), "-o", "/dev/null", "-w", "%{size_upload}\n"]
        for i in range(n):
            args += ["-T", source, "%s?curl=%d" % (url, i)]
        ratio, cpu_ratio, loads = [], [], []
        for _ in range(ROUNDS):
            loads.append(load())
            record, ours_cpu = self.headless_record(settings, "upload")
            ours = record["bytes"] * 8 / record["milliseconds"] / 1000.0  # Mbit/s
            before = resource_children()
            started = time.monotonic()
            sent = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True).stdout
            elapsed = time.monotonic() - started
            curl_cpu = resource_children() - before
            curl_bytes = sum(int(float(x)) for x in sent.split())
            ratio.append(ours / (curl_bytes * 8 / elapsed / 1e6))
            cpu_ratio.append((ours_cpu / (record["bytes"] / 1e9)) / (curl_cpu / (curl_bytes / 1e9)))
            loads.append(load())
        os.remove(source)
        self.row("To quindle --serve, %d store%s" % (n, "s" if n > 1 else ""),
                 "our rate / curl -T's", ratio, loads, "≥ 1.0")
        self.row("", "CPU per GB, ours / curl's", cpu_ratio, loads, "≤ 1.0")

    def far_end_download(self, size=GIB):
        """The same download timed by the installed program from quindle --serve and from
        nginx, alternated, and by curl from both: the far end should not be the limit.
        Rates in MB/s; the far end's CPU is its own process's, per GB it sent."""
        nginx_url = self.serve("far-end.bin", size)
        with FarEnd(self.prefix) as far:
            serve_url = "%s/download/%d" % (far.url, size)
            self.ours_download(serve_url, size)
            self.ours_download(nginx_url, size)
            figures = {key: [] for key in ("serve", "nginx", "ratio", "curl_serve", "curl_nginx",
                                           "cpu")}
            loads = []
            for _ in range(ROUNDS):
                loads.append(load())
                cpu_before = far.cpu()
                from_serve = self.ours_download(serve_url, size)["rate"]
                figures["cpu"].append((far.cpu() - cpu_before) / (size / 1e9))
                from_nginx = self.ours_download(nginx_url, size)["rate"]
                figures["serve"].append(from_serve / 1e6)
                figures["nginx"].append(from_nginx / 1e6)
                figures["ratio"].append(from_serve / from_nginx)
                figures["curl_serve"].append(self.curl("-o", "/dev/null", serve_url)["down"] / 1e6)
                figures["curl_nginx"].append(self.curl("-o", "/dev/null", nginx_url)["down"] / 1e6)
                loads.append(load())
        os.remove(os.path.join(self.files, "far-end.bin"))
        self.row("Far end, 1 GiB download", "our rate from quindle --serve (MB/s)",
                 figures["serve"], loads, "", "%.0f")
        self.row("", "our rate from nginx (MB/s)", figures["nginx"], loads, "", "%.0f")
        self.row("", "our rate, quindle --serve / nginx", figures["ratio"], loads, "≥ 0.95")
        self.row("", "curl's rate from quindle --serve (MB/s)", figures["curl_serve"], loads, "",
                 "%.0f")
        self.row("", "curl's rate from nginx (MB/s)", figures["curl_nginx"], loads, "", "%.0f")
        self.row("", "quindle --serve's CPU seconds per GB sent", figures["cpu"], loads)


class FarEnd:
    """quindle --serve of the installed program on a loopback port the system picks; its
    journal is read and dropped, so that the pipe never fills."""

    def __init__(self, prefix, *options):
        self.proc = subprocess.Popen([os.path.join(prefix, "bin", "quindle"), "--serve",
                                      "--listen", "127.0.0.1:0"] + list(options),
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ready, _, _ = select.select([self.proc.stdout], [], [], 10)
        line = self.proc.stdout.readline() if ready else ""
        m = re.search(r"listening on (http://127\.0\.0\.1:\d+)/", line)
        if not m:
            self.proc.kill()
            self.proc.wait()
            raise RuntimeError("quindle --serve did not start: %r" % line)
        self.url = m.group(1)
        threading.Thread(target=lambda: [None for _ in self.proc.stdout], daemon=True).start()

    def cpu(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class StallServer:
    """Answers with headers of a large body and one block, then sends nothing until closed."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.conns = []
        self.done = False

    def __enter__(self):
        threading.Thread(target=self._serve, daemon=True).start()
        return self

    def _serve(self):
        self.sock.settimeout(0.2)
        while not self.done:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                continue
            conn.recv(65536)
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n" + b"x" * 4096)
            self.conns.append(conn)

    def __exit__(self, *exc):
        self.done = True
        for c in self.conns:
            c.close()
        self.sock.close()


# --- several connections: quindle --run on loopback and on delayed links ----------

CONNECTIONS = (1, 4, 8, 16)
LOOPBACK_SECONDS = 10
# The delayed links' time limit: a 500 ms round trip needs seconds to grow its window.
LINK_SECONDS = max(1, int(os.environ.get("QUINDLE_BENCH_LINK_SECONDS", "30")))
# Each store of an upload: the total cut in shares, more than a test's time can move.
UPLOAD_TOTAL = 4_000_000_000
# Rate in kbit/s, delay in each direction in ms, loss in each direction in %;
# QUINDLE_BENCH_DELAYED=0 leaves them out (loopback alone).
DELAYED_LINKS = (((100_000, 250, "0"), (100_000, 10, "1"))
                 if os.environ.get("QUINDLE_BENCH_DELAYED", "1") != "0" else ())


def headless_env(work):
    """quindle --run as a timer starts it: no display, the user's folders in work."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    home = os.path.join(work, "run-home")
    os.makedirs(home, exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_STATE_HOME=os.path.join(home, "state"), LC_ALL="C.UTF-8")
    return env


def headless_run(prefix, work, servers, connections, seconds, download):
    """One direction of quindle --run --json: the rate (Mbit/s) and how the test ended."""
    host = servers.get("QUINDLE_TEST_HOST", "127.0.0.1")
    settings = os.path.join(work, "connections.ini")
    with open(os.open(settings, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
        if download:
            f.write("[Download]\nDoTest=1\nDownloadFileURL=http://%s:%s/files/100m.bin\n"
                    "DownloadFileSize=100000000\n[Upload]\nDoTest=0\n"
                    % (host, servers["QUINDLE_TEST_HTTP_PORT"]))
        else:
            f.write("[Download]\nDoTest=0\n[Upload]\nDoTest=1\nFTPHost=%s\nFTPPort=%s\n"
                    "FTPUser=%s\nFTPPass=%s\nFTPDir=\nUploadSize=%d\n"
                    % (host, servers["QUINDLE_TEST_FTP_PORT"], servers["QUINDLE_TEST_FTP_USER"],
                       servers["QUINDLE_TEST_FTP_PASS"], UPLOAD_TOTAL // connections))
        f.write("[Misc]\nConnections=%d\nMaxKbps=99999999\nMaxTestTime=%d\nSaveResults=0\n"
                % (connections, seconds))
    try:
        out = subprocess.run([os.path.join(prefix, "bin", "quindle"), "--run", "--settings",
                              settings, "--json"], env=headless_env(work), stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                             timeout=seconds + 240).stdout
        outcome = json.loads(out.strip().splitlines()[-1])["download" if download else "upload"]
    except (subprocess.TimeoutExpired, ValueError, IndexError, KeyError):
        return None, "no record"
    if not outcome.get("performed") or outcome.get("connections") != connections:
        return None, "%s, %s connections" % (outcome.get("ended_by"), outcome.get("connections"))
    return outcome["kbps"] / 1000.0, outcome["ended_by"]


def curl_parallel(url, connections, seconds):
    """curl --parallel of the file over as many connections, cut at the time limit: all
    the bytes over the tool's whole run (Mbit/s)."""
    args = ["curl", "-s", "--parallel", "--parallel-immediate", "--parallel-max",
            str(connections), "--max-time", str(seconds), "-w", "%{size_download}\\n"]
    for i in range(connections):
        args += ["-o", "/dev/null", "%s?curl=%d" % (url, i)]
    started = time.monotonic()
    try:
        out = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True, timeout=seconds + 60).stdout
    except subprocess.TimeoutExpired:
        return None
    elapsed = time.monotonic() - started
    return sum(int(x) for x in out.split()) * 8 / elapsed / 1e6


def iperf3(host, port, connections, seconds, download):
    """iperf3 -P over as many connections for the same time (-R: the server sends);
    what the receiver took in (Mbit/s)."""
    args = ["iperf3", "-c", host, "-p", str(port), "-P", str(connections), "-t", str(seconds),
            "-J"] + (["-R"] if download else [])
    try:
        out = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True, timeout=seconds + 60).stdout
        return json.loads(out)["end"]["sum_received"]["bits_per_second"] / 1e6
    except (subprocess.TimeoutExpired, ValueError, KeyError):
        return None


class Iperf3Server:
    """iperf3 -s on a loopback port the system picks."""

    def __init__(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.proc = subprocess.Popen(["iperf3", "-s", "--forceflush", "-B", "127.0.0.1", "-p",
                                      str(self.port)],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
        ready, _, _ = select.select([self.proc.stdout], [], [], 10)
        if not ready or "listening" not in self.proc.stdout.readline() + \
                self.proc.stdout.readline():
            self.stop()
            raise RuntimeError("iperf3 -s did not start")
        threading.Thread(target=lambda: [None for _ in self.proc.stdout], daemon=True).start()

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def connection_rows(label, prefix, servers, iperf3_port, seconds):
    """The rows of one link: each count of connections, ours beside curl and iperf3."""
    host = servers.get("QUINDLE_TEST_HOST", "127.0.0.1")
    url = "http://%s:%s/files/100m.bin" % (host, servers["QUINDLE_TEST_HTTP_PORT"])

    def cell(rate, ended=None):
        if rate is None:
            return "– (%s)" % ended if ended else "–"
        return "%.1f (%s)" % (rate, ended.replace("_", " ")) if ended else "%.1f" % rate

    # Warm: the page cache holds the file for every tool.
    with open(os.path.join(servers["QUINDLE_TEST_HTTP_ROOT"], "files", "100m.bin"), "rb") as f:
        while f.read(1 << 20):
            pass
    with tempfile.TemporaryDirectory(prefix="quindle-connections-") as work:
        for n in CONNECTIONS:
            loads = [load()]
            ours_down = headless_run(prefix, work, servers, n, seconds, True)
            curl_down = curl_parallel(url, n, seconds)
            iperf_down = iperf3(host, iperf3_port, n, seconds, True) if iperf3_port else None
            ours_up = headless_run(prefix, work, servers, n, seconds, False)
            iperf_up = iperf3(host, iperf3_port, n, seconds, False) if iperf3_port else None
            loads.append(load())
            print("| %s | %d | %s | %s | %s | %s | %s | %.1f–%.1f |"
                  % (label, n, cell(*ours_down), cell(curl_down), cell(iperf_down),
                     cell(*ours_up), cell(iperf_up), min(loads), max(loads)), flush=True)
            label = ""


def link_label(rate_kbit, delay_ms, loss):
    text = "%g Mbit/s, %d ms round trip" % (rate_kbit / 1000, 2 * delay_ms)
    return text + (", %s %% loss each way" % loss if float(loss) > 0 else "")


def connections_case(prefix, servers, work):
    """Several connections at once (Connections of [Misc]): quindle --run --json beside
    curl --parallel and iperf3 -P, on loopback and on the links of scripts/delayed-link
    (which runs this script again inside). One run of each, as a table of its own."""
    print()
    print("Several connections: quindle --run --json (how the test ended) beside "
          "curl --parallel --parallel-max N (100m.bin per connection) and iperf3 -P N, "
          "Mbit/s, one run each; time limit %d s on loopback, %d s on the delayed links"
          % (LOOPBACK_SECONDS, LINK_SECONDS))
    print()
    print("| Link | Connections | Download, ours | curl --parallel | iperf3 -R | Upload, ours "
          "| iperf3 | Load (1 min) |")
    print("|---|---|---|---|---|---|---|---|", flush=True)
    try:
        iperf3_server = Iperf3Server() if shutil.which("iperf3") else None
    except RuntimeError:
        iperf3_server = None
    try:
        connection_rows("loopback", prefix, servers,
                        iperf3_server.port if iperf3_server else None, LOOPBACK_SECONDS)
    finally:
        if iperf3_server:
            iperf3_server.stop()
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                          "delayed-link")
    for rate_kbit, delay_ms, loss in DELAYED_LINKS:
        label = link_label(rate_kbit, delay_ms, loss)
        result = subprocess.run([runner, "--servers", os.path.join(work, "delayed-servers"),
                                 str(rate_kbit), str(delay_ms), loss, sys.executable,
                                 os.path.abspath(__file__), "--inside-delayed-link", prefix,
                                 label], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        sys.stdout.write(result.stdout)
        said = [line for line in result.stderr.splitlines()
                if line.startswith("delayed-link: ")]
        if result.returncode == 77:
            print("| %s | skipped: %s |  |  |  |  |  |  |" % (label, said[-1] if said else ""))
        elif result.returncode != 0:
            print("| %s | failed (%d): %s |  |  |  |  |  |  |"
                  % (label, result.returncode, result.stderr.strip()[-300:].replace("\n", " ")))
        elif said:
            print("|  | %s |  |  |  |  |  |  |" % said[0][len("delayed-link: "):])
        sys.stdout.flush()
    # The rest of the cases go on in the main table.
    print()
    print("| Case | Figure | Median | Spread | Goal | Load (1 min) |")
    print("|---|---|---|---|---|---|", flush=True)


def inside_delayed_link(prefix, label):
    """Inside scripts/delayed-link: its servers' settings are in the environment."""
    port = os.environ.get("QUINDLE_DELAYED_IPERF3_PORT")
    connection_rows(label, prefix, os.environ, int(port) if port else None, LINK_SECONDS)


def main():
    if sys.argv[1] == "--inside-delayed-link":
        inside_delayed_link(sys.argv[2], sys.argv[3])
        return
    if sys.argv[1] == "--inside-link":
        # Inside scripts/shaped-link: its servers' settings are in the environment.
        with tempfile.TemporaryDirectory(prefix="quindle-bench-") as work:
            bench = Bench(sys.argv[2], os.environ, work)
            bench.shaped_link()
            bench.clean_up()
        return
    prefix, env_file = sys.argv[1], sys.argv[2]
    env = load_env(env_file)
    curl_version = subprocess.run(["curl", "--version"], capture_output=True,
                                  text=True).stdout.split()[1]
    with tempfile.TemporaryDirectory(prefix="quindle-bench-") as work:
        bench = Bench(prefix, env, work)
        print("Quindle benchmark: the installed program under Xvfb (xcb) against curl %s, "
              "%d rounds per case after a warm-up, alternated; %d CPUs"
              % (curl_version, ROUNDS, os.cpu_count()))
        print()
        print("| Case | Figure | Median | Spread | Goal | Load (1 min) |")
        print("|---|---|---|---|---|---|", flush=True)
        only = os.environ.get("QUINDLE_BENCH_CASES", "12345678wpc")
        if "1" in only:
            bench.start_up_costs()
            bench.ceiling_download("1 GiB", "1g.bin", GIB)
            bench.ceiling_download("99 999 999 bytes", "dialog-max.bin", DIALOG_MAX)
        if "2" in only:
            bench.ceiling_upload()
        if "3" in only:
            bench.responsiveness()
        if "4" in only:
            bench.accuracy_download()
        if "5" in only:
            bench.shaped_links()
        if "6" in only:
            bench.system_calls()
        if "7" in only:
            bench.small_downloads()
        if "8" in only:
            bench.far_end_download()
        if "w" in only:
            bench.window_against_run()
        if "p" in only:
            bench.parallel_from_far_end()
        if "c" in only:
            connections_case(prefix, env, work)
        bench.clean_up()


if __name__ == "__main__":
    main()
