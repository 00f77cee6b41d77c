# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The monitoring people run, started on loopback for the fleet test.

Debian's prometheus, prometheus-node-exporter, prometheus-pushgateway (twice: plain,
and HTTPS with a login) and prometheus-alertmanager, each from its file under
tests/servers/ with the ports chosen at start; two far ends (quindle --serve
--metrics); a webhook of our own that Alertmanager delivers to. Every wait is bounded;
stop() ends every process this started, by its id.
"""
import http.server
import json
import os
import re
import secrets
import signal
import socket
import subprocess
import threading
import time
import urllib.parse
import urllib.request

SERVERS = os.path.join(os.path.dirname(__file__), "..", "..", "servers")
RULES = os.path.join(os.path.dirname(__file__), "..", "..", "..", "dist", "prometheus",
                     "quindle-rules.yml")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(condition, what, seconds=20.0, pause=0.1):
    """condition() until it gives something true, at most seconds long."""
    give_up = time.monotonic() + seconds
    while time.monotonic() < give_up:
        value = condition()
        if value:
            return value
        time.sleep(pause)
    raise TimeoutError(f"{what}: not within {seconds} s")


def seconds_of(duration):
    units = {"ms": 0.001, "s": 1, "m": 60, "h": 3600, "d": 86400, "w": 604800}
    return sum(int(n) * units[u] for n, u in re.findall(r"(\d+)(ms|[smhdw])", duration))


def hours_as_seconds(rules):
    """The rules with each duration an hour-to-a-second copy of itself: 2h30m becomes
    2500ms, [7d] becomes [168000ms], so that the test's second is a probe's hour."""
    def scaled(match):
        return f"{match.group(1)}{max(1, round(seconds_of(match.group(2)) * 1000 / 3600))}ms"
    rules = re.sub(r"(for: )((?:\d+(?:ms|[smhdw]))+)", scaled, rules)
    return re.sub(r"(\[)((?:\d+(?:ms|[smhdw]))+)(?=\])", scaled, rules)


def fill(template, path, values):
    with open(os.path.join(SERVERS, template), encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace(f"@{key}@", str(value))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def get(url, context=None, auth=None, timeout=5):
    request = urllib.request.Request(url)
    if auth:
        request.add_header("Authorization", auth)
    with urllib.request.urlopen(request, timeout=timeout, context=context) as answer:
        return answer.read().decode("utf-8")


def answers(url):
    try:
        get(url, timeout=1)
        return True
    except OSError:
        return False


class Webhook(http.server.ThreadingHTTPServer):
    """What Alertmanager delivers: each notification's JSON, in order."""

    def __init__(self):
        self.received = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(handler):
                length = int(handler.headers.get("Content-Length", "0"))
                self.received.append(json.loads(handler.rfile.read(length)))
                handler.send_response(200)
                handler.end_headers()

            def log_message(handler, *arguments):
                pass

        super().__init__(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.shutdown()
        self.server_close()


class Fleet:
    def __init__(self, directory, program):
        self.dir = directory
        self.program = program
        self.processes = {}
        self.ports = {name: free_port() for name in
                      ("node", "push", "push_https", "prometheus", "alertmanager")}
        self.push_password = secrets.token_urlsafe(18)
        self.webhook = None
        self.far_ends = {}  # name -> port

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def start_process(self, name, argv, env=None):
        log = open(self.path(f"{name}.log"), "wb")
        self.processes[name] = subprocess.Popen(
            argv, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env,
            start_new_session=True)
        log.close()

    def stop_process(self, name):
        process = self.processes.pop(name, None)
        if process is None:
            return
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=10)

    def start(self, far_ends=("a", "b")):
        os.makedirs(self.path("textfile"))
        for name in far_ends:
            self.start_far_end(name)
        self.make_tls()
        self.webhook = Webhook()
        self.start_exporters()
        self.start_prometheus()

    def start_far_end(self, name):
        self.start_process(f"far-{name}", [self.program, "--serve", "--metrics", "--listen",
                                           "127.0.0.1:0"])
        log = self.path(f"far-{name}.log")

        def port():
            with open(log, encoding="utf-8") as f:
                found = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", f.read())
            return found and int(found.group(1))
        self.far_ends[name] = wait_until(port, f"far end {name}")

    def make_tls(self):
        os.makedirs(self.path("tls"))
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
             "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", self.path("tls", "key.pem"),
             "-out", self.path("tls", "cert.pem")],
            check=True, capture_output=True, timeout=30)
        with open(self.path("push-password"), "w", encoding="utf-8") as f:
            f.write(self.push_password + "\n")
        hashed = subprocess.run(
            ["htpasswd", "-nbBC", "10", "quindle", self.push_password],
            check=True, capture_output=True, text=True, timeout=30).stdout.strip()
        fill("pushgateway-web.yml.in", self.path("pushgateway-web.yml"),
             {"DIR": self.dir, "PASSWORD_HASH": hashed.split(":", 1)[1]})

    def start_exporters(self):
        ports = self.ports
        self.start_process("node", [
            "/usr/bin/prometheus-node-exporter",
            f"--web.listen-address=127.0.0.1:{ports['node']}",
            f"--collector.textfile.directory={self.path('textfile')}"])
        # Debian's gateway keeps its groups in one file of the system's by default:
        # these keep theirs in memory, each its own.
        self.start_process("push", [
            "/usr/bin/prometheus-pushgateway",
            f"--web.listen-address=127.0.0.1:{ports['push']}", "--persistence.file="])
        self.start_process("push-https", [
            "/usr/bin/prometheus-pushgateway",
            f"--web.listen-address=127.0.0.1:{ports['push_https']}", "--persistence.file=",
            f"--web.config.file={self.path('pushgateway-web.yml')}"])
        fill("alertmanager.yml.in", self.path("alertmanager.yml"),
             {"WEBHOOK_PORT": self.webhook.server_address[1]})
        # No cluster: it would listen on every address for its peers.
        self.start_process("alertmanager", [
            "/usr/bin/prometheus-alertmanager",
            f"--config.file={self.path('alertmanager.yml')}",
            f"--storage.path={self.path('alertmanager')}",
            f"--web.listen-address=127.0.0.1:{ports['alertmanager']}",
            "--cluster.listen-address="])
        wait_until(lambda: answers(f"http://127.0.0.1:{ports['node']}/metrics"), "node_exporter")
        wait_until(lambda: answers(f"http://127.0.0.1:{ports['push']}/-/ready"), "Pushgateway")
        wait_until(lambda: self.port_open(ports["push_https"]), "Pushgateway (HTTPS)")
        wait_until(lambda: answers(f"http://127.0.0.1:{ports['alertmanager']}/-/ready"),
                   "Alertmanager")

    def start_prometheus(self):
        with open(RULES, encoding="utf-8") as f:
            rules = hours_as_seconds(f.read())
        with open(self.path("quindle-rules.yml"), "w", encoding="utf-8") as f:
            f.write(rules)
        targets = ", ".join(f"'127.0.0.1:{port}'" for port in self.far_ends.values())
        fill("prometheus.yml.in", self.path("prometheus.yml"), {
            "DIR": self.dir, "ALERTMANAGER_PORT": self.ports["alertmanager"],
            "NODE_EXPORTER_PORT": self.ports["node"], "PUSHGATEWAY_PORT": self.ports["push"],
            "PUSHGATEWAY_HTTPS_PORT": self.ports["push_https"], "FAR_END_TARGETS": targets})
        self.start_process("prometheus", [
            "/usr/bin/prometheus", f"--config.file={self.path('prometheus.yml')}",
            f"--storage.tsdb.path={self.path('prometheus-data')}",
            f"--web.listen-address=127.0.0.1:{self.ports['prometheus']}"])
        wait_until(lambda: answers(self.prometheus_url("/-/ready")), "Prometheus", seconds=30)

    @staticmethod
    def port_open(port):
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return True
        except OSError:
            return False

    def prometheus_url(self, path):
        return f"http://127.0.0.1:{self.ports['prometheus']}{path}"

    def query(self, expression):
        """The instant query's result: a list of (labels, value)."""
        answer = json.loads(get(self.prometheus_url(
            "/api/v1/query?" + urllib.parse.urlencode({"query": expression}))))
        if answer["status"] != "success":
            raise AssertionError(f"{expression}: {answer}")
        return [(r["metric"], float(r["value"][1])) for r in answer["data"]["result"]]

    def alertmanager_alerts(self):
        return json.loads(get(f"http://127.0.0.1:{self.ports['alertmanager']}/api/v2/alerts"))

    def stop(self):
        for name in list(self.processes):
            self.stop_process(name)
        if self.webhook:
            self.webhook.stop()
