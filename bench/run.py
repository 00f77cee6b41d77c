"""Sets Quindle's measurement beside the curl tool on the same loopback servers.

Run by scripts/bench, which starts the servers and passes their env file. Each case
alternates ours and curl's run at least five times and prints the median and spread.
Nothing here asserts: the table is the result.
"""

import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

GIB = 1 << 30
ROUNDS = int(os.environ.get("QUINDLE_BENCH_ROUNDS", "5"))


def load_env(path):
    env = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            if key:
                env[key] = value
    return env


def run_measured(argv, extra_env=None):
    """Runs a command; returns (stdout, CPU seconds of the child, wall seconds)."""
    env = dict(os.environ, **(extra_env or {}))
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    out = proc.stdout.read().decode()
    _, _, usage = os.wait4(proc.pid, 0)
    return out, usage.ru_utime + usage.ru_stime, time.monotonic() - start


class Bench:
    def __init__(self, bench_exe, env, work):
        self.exe = bench_exe
        self.env = env
        self.work = work
        self.http = "http://127.0.0.1:%s" % env["QUINDLE_TEST_HTTP_PORT"]
        self.ftp_port = env["QUINDLE_TEST_FTP_PORT"]
        self.ftp_slow_port = env["QUINDLE_TEST_FTP_SLOW_PORT"]
        self.user = env["QUINDLE_TEST_FTP_USER"]
        self.secret_env = {"QUINDLE_BENCH_FTP_PASS": env["QUINDLE_TEST_FTP_PASS"]}
        self.netrc = os.path.join(work, "netrc")
        with open(os.open(self.netrc, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
            f.write("machine 127.0.0.1 login %s password %s\n"
                    % (self.user, env["QUINDLE_TEST_FTP_PASS"]))
        self.rows = []

    # --- one run of each side -------------------------------------------------

    def ours(self, *args):
        out, child_cpu, wall = run_measured([self.exe] + [str(a) for a in args], self.secret_env)
        figures = json.loads(out.strip().splitlines()[-1])
        figures["process_cpu"] = child_cpu
        figures["process_wall"] = wall
        return figures

    def curl(self, *args):
        out, cpu, wall = run_measured(
            ["curl", "-s", "--netrc-file", self.netrc, "-w", "%{speed_download} %{speed_upload}"]
            + list(args))
        down, up = (float(x) for x in out.split()[-2:])
        return {"down": down, "up": up, "cpu": cpu, "wall": wall}

    # --- the table --------------------------------------------------------------

    def row(self, case, figure, values, goal, met):
        values = sorted(values)
        med = statistics.median(values)
        self.rows.append((case, figure, med, values[0], values[-1], goal, met(med)))
        print("  %-34s %-42s %10.3f  [%.3f .. %.3f]  %-14s %s"
              % (case, figure, med, values[0], values[-1], goal,
                 "met" if met(med) else "NOT MET"), flush=True)

    # --- the cases --------------------------------------------------------------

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

    def ceiling_download(self):
        url = self.http + "/files/1g.bin"
        # The first transfer after the servers start pays for cold caches on both
        # sides; it is run once and not counted.
        self.ours("download", url, GIB, 99)
        self.curl("-o", "/dev/null", url)
        ratio, cpu_ratio, ours_cpu_gb, gaps = [], [], [], []
        for _ in range(ROUNDS):
            ours = self.ours("download", url, GIB, 99)
            theirs = self.curl("-o", "/dev/null", url)
            ours_rate = ours["kbps"] * 125.0
            ratio.append(ours_rate / theirs["down"])
            cpu_ratio.append(ours["cpu"] / theirs["cpu"])
            ours_cpu_gb.append(ours["cpu"] / (GIB / 1e9))
            gaps.append(ours["max_pump_gap_ms"])
        self.row("1 ceiling, download 1 GiB", "our rate / curl's", ratio, ">= 0.9",
                 lambda m: m >= 0.9)
        self.row("", "CPU per GB, ours / curl's", cpu_ratio, "<= 1.5", lambda m: m <= 1.5)
        self.row("", "CPU seconds per GB, ours", ours_cpu_gb, "", lambda m: True)
        self.row("5 responsiveness", "longest pump gap, full speed (ms)", gaps, "<= 50",
                 lambda m: m <= 50)

    def ceiling_upload(self):
        local = os.path.join(self.work, "upload-1g.bin")
        with open(local, "wb") as f:
            f.truncate(GIB)
        name = os.path.basename(local)
        url = "ftp://127.0.0.1:%s/" % self.ftp_port
        self.ours("upload", local, "127.0.0.1", self.ftp_port, self.user, 99)
        self.curl("-T", local, "-Q", "-DELE " + name, url)
        ratio, cpu_ratio = [], []
        for _ in range(ROUNDS):
            ours = self.ours("upload", local, "127.0.0.1", self.ftp_port, self.user, 99)
            theirs = self.curl("-T", local, "-Q", "-DELE " + name, url)
            ratio.append(ours["kbps"] * 125.0 / theirs["up"])
            cpu_ratio.append(ours["cpu"] / theirs["cpu"])
        os.remove(local)
        self.row("2 ceiling, upload 1 GiB", "our rate / curl's", ratio, ">= 0.9",
                 lambda m: m >= 0.9)
        self.row("", "CPU per GB, ours / curl's", cpu_ratio, "<= 1.5", lambda m: m <= 1.5)

    def accuracy_download(self, seconds=5):
        for label, rate in (("1m", 1 << 20), ("10m", 10 << 20), ("50m", 50 << 20)):
            vs_curl, vs_limit, vs_served = [], [], []
            for n in range(ROUNDS):
                path = "/limit/%s/1g.bin?round=%d" % (label, n)
                ours = self.ours("download", self.http + path + "-ours", GIB, seconds)
                theirs = self.curl("-o", "/dev/null", "--max-time", str(seconds),
                                   self.http + path + "-curl")
                ours_rate = ours["kbps"] * 125.0
                vs_curl.append(ours_rate / theirs["down"])
                vs_limit.append(ours_rate / rate)
                vs_served.append(ours_rate / self.served(path + "-ours"))
            case = "3 accuracy, download %s/s" % label.upper().replace("M", " MiB")
            self.row(case, "our rate / curl's", vs_curl, "within 1 %",
                     lambda m: abs(m - 1) <= 0.01)
            self.row("", "our rate / configured rate", vs_limit, "within 2 %",
                     lambda m: abs(m - 1) <= 0.02)
            self.row("", "our rate / rate nginx logged", vs_served, "",
                     lambda m: abs(m - 1) <= 0.02)

    def accuracy_small_upload(self):
        local = os.path.join(self.work, "small-2mb.bin")
        with open(local, "wb") as f:
            f.write(os.urandom(2_000_000))
        vs_limit = []
        for _ in range(ROUNDS):
            ours = self.ours("upload", local, "127.0.0.1", self.ftp_slow_port, self.user, 99)
            vs_limit.append(ours["kbps"] * 125.0 / (256 * 1024))
        os.remove(local)
        self.row("4 accuracy, upload 2 MB", "our rate / server's limit", vs_limit,
                 "within 5 %", lambda m: abs(m - 1) <= 0.05)

    def responsiveness(self):
        full = self.http + "/files/1g.bin"
        with StallServer() as stall:
            stalled = "http://127.0.0.1:%d/stall.bin" % stall.port
            at_speed, on_stall, stall_gaps = [], [], []
            for _ in range(ROUNDS):
                at_speed.append(self.ours("stop", full, GIB, 200)["stop_to_idle_ms"])
                figures = self.ours("stop", stalled, GIB, 1000)
                on_stall.append(figures["stop_to_idle_ms"])
                stall_gaps.append(figures["max_pump_gap_ms"])
        self.row("5 responsiveness", "Stop to idle, full speed (ms)", at_speed, "<= 100",
                 lambda m: 0 <= m <= 100)
        self.row("", "Stop to idle, stalled server (ms)", on_stall, "<= 100",
                 lambda m: 0 <= m <= 100)
        self.row("", "longest pump gap, stalled (ms)", stall_gaps, "<= 50", lambda m: m <= 50)

    def memory(self):
        url = self.http + "/files/1g.bin"
        added = []
        for _ in range(ROUNDS):
            figures = self.ours("memory", url, GIB, 99, "127.0.0.1", self.ftp_port, self.user)
            added.append((figures["run_peak_kib"] - figures["idle_peak_kib"]) / 1024.0)
        self.row("6 memory, full run", "peak RSS added to the idle window (MiB)", added,
                 "<= 4", lambda m: m <= 4)


class StallServer:
    """Answers with headers of a large body, then sends nothing until closed."""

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


def main():
    bench_exe, env_file = sys.argv[1], sys.argv[2]
    env = load_env(env_file)
    files = os.path.join(env["QUINDLE_TEST_HTTP_ROOT"], "files")
    big = os.path.join(files, "1g.bin")
    with open(big, "wb") as f:
        f.truncate(GIB)
    with tempfile.TemporaryDirectory(prefix="quindle-bench-") as work:
        bench = Bench(bench_exe, env, work)
        print("Quindle benchmark: %d rounds per case, ours alternated with curl %s"
              % (ROUNDS, subprocess.run(["curl", "--version"], capture_output=True, text=True)
                 .stdout.split()[1]))
        print("  %-34s %-42s %10s  %-18s  %-14s" % ("case", "figure", "median", "spread", "goal"))
        only = os.environ.get("QUINDLE_BENCH_CASES", "123456")
        if "1" in only:
            bench.ceiling_download()
        if "2" in only:
            bench.ceiling_upload()
        if "3" in only:
            bench.accuracy_download()
        if "4" in only:
            bench.accuracy_small_upload()
        if "5" in only:
            bench.responsiveness()
        if "6" in only:
            bench.memory()
    os.remove(big)


if __name__ == "__main__":
    main()
