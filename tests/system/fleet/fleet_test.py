#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A fleet of probes on the monitoring people run, end to end.

Twenty probes (quindle --run, each with settings, a name and a target of its own)
report through node_exporter's textfile collector, a Pushgateway, and a Pushgateway over
HTTPS with a login; a real Prometheus scrapes them and two far ends (quindle --serve
--metrics). Its HTTP API must give every figure with the probe's and the target's
labels, equal to the probe's JSON record. Then the shipped rules (an hour of theirs a
second here) raise their alerts in a real Alertmanager, and every query of the shipped
dashboard finds figures that exist.

  fleet_test.py QUINDLE_PROGRAM
"""
import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import fleet

PROGRAM = None
FLEET = None
LAST_RECORDS = {}  # each probe's latest record
RUNS = {}  # how often each probe ran
DASHBOARD = os.path.join(os.path.dirname(__file__), "..", "..", "..", "dist", "grafana",
                         "quindle-dashboard.json")
PROBES = 20
PUSHED_OVER_HTTPS = ("site-11", "site-12")
FAILING = "site-20"  # its target does not exist
LATENCY_MEASURED = ("site-05", "site-10", "site-15")


def probe_name(i):
    return f"site-{i:02d}"


class Probe:
    def __init__(self, i, far_ends, dead_port):
        self.name = probe_name(i)
        self.far_end = "a" if i % 2 else "b"
        port = dead_port if self.name == FAILING else far_ends[self.far_end]
        self.target = f"127.0.0.1:{port}"
        self.size = 200000 + 10000 * i
        self.latency = self.name in LATENCY_MEASURED
        self.report = "textfile" if i <= 10 else "push"

    def settings(self):
        # A probe of the latency downloads until its time limit, long enough for the
        # probes under load; the others a size of their own.
        download = (f"download\nDownloadFileSize=0" if self.latency else
                    f"download/{self.size}\nDownloadFileSize={self.size}")
        return (f"[Download]\nDoTest=1\nDownloadFileURL=http://{self.target}/{download}\n"
                f"[Upload]\nDoTest=1\nUploadURL=http://{self.target}/upload\n"
                f"UploadSize={self.size // 2}\n"
                f"[Misc]\nMaxTestTime={2 if self.latency else 3}\nLatency={int(self.latency)}\n"
                f"MaxKbps=100000\n")


def probe_environment(home):
    environment = {key: value for key, value in os.environ.items()
                   if not key.lower().endswith("_proxy") and key not in ("DISPLAY",
                                                                         "WAYLAND_DISPLAY")}
    environment.update({"HOME": home, "XDG_STATE_HOME": os.path.join(home, "state"),
                        "XDG_CONFIG_HOME": os.path.join(home, "config"),
                        "XDG_DATA_HOME": os.path.join(home, "data"), "LC_ALL": "C.UTF-8",
                        "SSL_CERT_FILE": FLEET.path("tls", "cert.pem")})
    return environment


def probe_command(probe, push_options=None):
    """The argv and the environment that run the probe once."""
    home = FLEET.path("home", probe.name)
    os.makedirs(home, exist_ok=True)
    settings = os.path.join(home, "quindle.ini")
    with open(settings, "w", encoding="utf-8") as f:
        f.write(probe.settings())
    argv = [PROGRAM, "--run", "--settings", settings, "--probe-name", probe.name, "--json",
            "--output", os.path.join(home, "runs.jsonl")]
    if push_options is not None:
        argv += push_options
    elif probe.report == "textfile":
        argv += ["--prometheus", FLEET.path("textfile", probe.name + ".prom")]
    elif probe.name in PUSHED_OVER_HTTPS:
        argv += ["--push", f"https://127.0.0.1:{FLEET.ports['push_https']}/", "--push-user",
                 "quindle", "--push-password-file", FLEET.path("push-password")]
    else:
        argv += ["--push", f"http://127.0.0.1:{FLEET.ports['push']}"]
    return argv, probe_environment(home)


def run_probes(probes, push_options=None):
    """Runs them all at once; each one's exit status, its stderr and its last record."""
    started = {}
    for probe in probes:
        argv, environment = probe_command(probe, push_options)
        started[probe.name] = subprocess.Popen(argv, env=environment, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.PIPE, text=True)
    finished = {}
    for name, process in started.items():
        _, err = process.communicate(timeout=60)
        with open(FLEET.path("home", name, "runs.jsonl"), encoding="utf-8") as f:
            record = json.loads(f.read().splitlines()[-1])
        finished[name] = (process.returncode, err, record)
        LAST_RECORDS[name] = record
        RUNS[name] = RUNS.get(name, 0) + 1
    return finished


def records_of(probe):
    with open(FLEET.path("home", probe.name, "runs.jsonl"), encoding="utf-8") as f:
        return len(f.readlines())


def setUpModule():
    global FLEET, PROBES_RUN, RESULTS
    FLEET = fleet.Fleet(tempfile.mkdtemp(prefix="quindle-fleet-"), PROGRAM)
    try:
        FLEET.start()
        PROBES_RUN = [Probe(i, FLEET.far_ends, fleet.free_port()) for i in range(1, PROBES + 1)]
        RESULTS = run_probes(PROBES_RUN)
        fleet.wait_until(
            lambda: len(FLEET.query("quindle_last_run_timestamp_seconds")) == PROBES,
            "every probe's figures in Prometheus", seconds=30, pause=0.5)
    except BaseException:
        tearDownModule()
        raise


def tearDownModule():
    if FLEET:
        FLEET.stop()
        if not os.environ.get("QUINDLE_KEEP_FLEET"):
            shutil.rmtree(FLEET.dir, ignore_errors=True)


def figures_of(probe):
    """Each of the probe's series in Prometheus: name -> labels and value. A scrape that
    failed on a busy machine marks its series stale until the next one: waited out."""
    query = f'{{__name__=~"quindle_.+",probe="{probe}"}}'
    series = fleet.wait_until(
        lambda: [s for s in [FLEET.query(query)] if any(
            labels["__name__"] == "quindle_last_run_timestamp_seconds" for labels, _ in s)],
        f"the figures of {probe}", pause=0.5)[0]
    figures = {}
    for labels, value in series:
        name = labels.pop("__name__")
        if name.endswith("_connection_bytes"):
            name += "_" + labels["connection"]
        figures[name] = (labels, value)
    return figures


class Test1FiguresInPrometheus(unittest.TestCase):
    def test_every_probe_ran_and_the_failing_one_says_so(self):
        for name, (status, err, record) in RESULTS.items():
            with self.subTest(name):
                self.assertEqual(status, 1 if name == FAILING else 0, err)

    def test_each_figure_has_the_probes_labels_and_the_records_value(self):
        for probe in PROBES_RUN:
            if probe.name == FAILING:
                continue
            record = RESULTS[probe.name][2]
            figures = figures_of(probe.name)
            for direction in ("download", "upload"):
                with self.subTest(probe=probe.name, direction=direction):
                    self.check_direction(probe, figures, direction, record[direction])
            labels, started = figures["quindle_last_run_timestamp_seconds"]
            self.assertEqual(started, datetime.datetime.fromisoformat(record["time"]).timestamp())
            if probe.report == "push":
                self.assertEqual((labels["job"], labels["instance"]), ("quindle", probe.name))
            else:
                self.assertEqual(labels["job"], "node")

    def check_direction(self, probe, figures, direction, outcome):
        prefix = f"quindle_{direction}_"
        timed = probe.latency and direction == "download"
        expected = {
            "success": 1, "ended_by": 2 if timed else 0, "complete": 0 if timed else 1,
            "connections": 1,
            "bytes_per_second": outcome["kbps"] * 125,
            "transferred_bytes": outcome["bytes"],
            "duration_seconds": outcome["milliseconds"] / 1000,
            "connect_seconds": outcome["connect_seconds"],
            "connection_bytes_1": outcome["per_connection"][0]["bytes"],
        }
        if probe.latency:
            expected["idle_latency_seconds"] = outcome["latency"]["idle"]["median_ms"] / 1000
        if timed:
            expected["loaded_latency_seconds"] = outcome["latency"]["loaded"]["median_ms"] / 1000
        for suffix, value in expected.items():
            labels, got = figures[prefix + suffix]
            self.assertAlmostEqual(got, value, delta=abs(value) * 1e-12, msg=suffix)
            self.assertEqual((labels["probe"], labels["target"], labels["protocol"]),
                             (probe.name, probe.target, "http"), suffix)
        if not timed:
            self.assertEqual(outcome["bytes"], probe.size if direction == "download"
                             else probe.size // 2)
        self.assertEqual("idle_latency_seconds" in str(figures), probe.latency)

    def test_a_failed_run_has_no_rate(self):
        figures = figures_of(FAILING)
        for direction in ("download", "upload"):
            self.assertEqual(figures[f"quindle_{direction}_success"][1], 0)
            self.assertEqual(figures[f"quindle_{direction}_ended_by"][1], 4)
            self.assertNotIn(f"quindle_{direction}_bytes_per_second", figures)

    def test_the_far_ends_count_what_the_probes_moved(self):
        for name, port in FLEET.far_ends.items():
            served = [p for p in PROBES_RUN if p.far_end == name and p.name != FAILING]
            instance = f'instance="127.0.0.1:{port}"'
            with self.subTest(name):
                # Scraped since the last probe ran (a scrape may be late on a busy machine).
                uploaded = sum(RESULTS[p.name][2]["upload"]["bytes"] for p in served)
                received = f"quindle_serve_received_bytes_total{{{instance}}} == {uploaded}"
                fleet.wait_until(lambda: FLEET.query(received), received, seconds=20, pause=0.5)
                downloads = FLEET.query(
                    f'sum(quindle_serve_requests_total{{{instance},route="download",'
                    f'status="200",ending="complete"}})')
                self.assertGreaterEqual(downloads[0][1], len(served))
                self.assertEqual(FLEET.query(f"up{{{instance}}}")[0][1], 1)


class Test2Pushing(unittest.TestCase):
    def test_a_push_replaces_the_probes_group_whole(self):
        # The same probe, now against a target that is not there: its rate is gone from
        # the gateway, not left over from the run before.
        probe = next(p for p in PROBES_RUN if p.report == "push" and
                     p.name not in PUSHED_OVER_HTTPS)
        probe.target = f"127.0.0.1:{fleet.free_port()}"
        status, err, _ = run_probes([probe])[probe.name]
        self.assertEqual(status, 1, err)
        group = fleet.get(f"http://127.0.0.1:{FLEET.ports['push']}/metrics")
        self.assertIn(f'quindle_download_success{{instance="{probe.name}",job="quindle",'
                      f'probe="{probe.name}"', group)
        self.assertNotRegex(group, f'bytes_per_second{{[^}}]*probe="{probe.name}"')

    def test_a_push_that_fails_is_said_and_the_record_still_written(self):
        wrong = FLEET.path("wrong-password")
        with open(wrong, "w", encoding="utf-8") as f:
            f.write("not-the-password\n")
        https = f"https://127.0.0.1:{FLEET.ports['push_https']}"
        cases = [
            (["--push", https, "--push-user", "quindle", "--push-password-file", wrong],
             "The gateway answered 401."),
            (["--push", f"http://127.0.0.1:{fleet.free_port()}"], "Nothing accepted the connection"),
        ]
        probe = next(p for p in PROBES_RUN if p.name == "site-03")
        for options, reason in cases:
            with self.subTest(reason):
                before = records_of(probe)
                status, err, record = run_probes([probe], options)[probe.name]
                self.assertEqual(status, 1)
                self.assertIn(f'quindle: the figures could not be pushed to "{options[1]}"', err)
                self.assertIn(reason, err)
                self.assertNotIn("not-the-password", err)
                self.assertEqual(record["download"]["ended_by"], "size")
                self.assertEqual(records_of(probe), before + 1)


# Last: it stops a far end.
class Test3AlertsAndDashboard(unittest.TestCase):
    def test_alertmanager_receives_the_alerts_of_the_shipped_rules(self):
        # The failing probe: both its tests failed "three runs in a row" (2.5 s here).
        # A far end stopped: down after its scrapes fail.
        port = FLEET.far_ends["b"]
        FLEET.stop_process("far-b")

        def names():
            alerts = FLEET.alertmanager_alerts()
            return {(a["labels"]["alertname"], a["labels"].get("probe") or
                     a["labels"].get("instance"), a["labels"].get("direction")) for a in alerts}
        failed = [name for name, record in LAST_RECORDS.items()
                  if record["download"]["ended_by"] == "failure"]
        self.assertIn(FAILING, failed)
        expected = {("QuindleFarEndDown", f"127.0.0.1:{port}", None)} | {
            ("QuindleTestFailing", name, direction) for name in failed
            for direction in ("download", "upload")}
        # A probe that ran twice and then no more is silent for two of its intervals
        # once those have passed (its seconds here are hours).
        may_come = {("QuindleProbeSilent", name, None) for name, runs in RUNS.items()
                    if runs > 1}
        # Each comes once, and no probe that ran well raises anything else.
        got = fleet.wait_until(lambda: expected <= names() and names(), "the alerts",
                               seconds=40, pause=0.5)
        self.assertLessEqual(got - expected, may_come)
        self.assertEqual(len(FLEET.alertmanager_alerts()), len(got))
        fleet.wait_until(lambda: FLEET.webhook.received, "the webhook's notification")
        delivered = [a["labels"]["alertname"] for n in FLEET.webhook.received
                     for a in n["alerts"]]
        self.assertIn("QuindleFarEndDown", delivered)

    def test_every_dashboard_query_parses_and_finds_figures(self):
        with open(DASHBOARD, encoding="utf-8") as f:
            dashboard = json.load(f)
        panels = [(panel["title"], [target["expr"] for target in panel["targets"]])
                  for panel in dashboard["panels"] if panel.get("targets")]
        self.assertTrue(panels)
        names = set(json.loads(fleet.get(FLEET.prometheus_url(
            "/api/v1/label/__name__/values")))["data"])
        # promtool reads each as the expression of a recording rule.
        concrete = {title: [concrete_query(e) for e in expressions]
                    for title, expressions in panels}
        rules = {"groups": [{"name": "dashboard", "rules": [
            {"record": "dashboard:query", "expr": e} for es in concrete.values() for e in es]}]}
        with open(FLEET.path("dashboard-rules.yml"), "w", encoding="utf-8") as f:
            json.dump(rules, f)  # JSON is YAML
        checked = subprocess.run(["promtool", "check", "rules", FLEET.path("dashboard-rules.yml")],
                                 capture_output=True, text=True, timeout=30)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        for title, expressions in concrete.items():
            with self.subTest(title):
                for expression in expressions:
                    unquoted = re.sub(r'"[^"]*"', '""', expression)  # no label's value
                    for name in re.findall(r"\b(?:quindle[a-z0-9_:]*|process_[a-z_]+)",
                                           unquoted):
                        self.assertIn(name, names, expression)
                self.assertTrue(any(FLEET.query(e) for e in expressions), expressions)


def concrete_query(expression):
    """The query as Grafana sends it: every probe and target, a range of ten scrapes."""
    return (expression.replace("$probe", ".+").replace("$target", ".+")
            .replace("$__rate_interval", "10s"))


DAEMONS = ("/usr/bin/prometheus", "/usr/bin/promtool", "/usr/bin/prometheus-node-exporter",
           "/usr/bin/prometheus-pushgateway", "/usr/bin/prometheus-alertmanager",
           "/usr/bin/htpasswd", "/usr/bin/openssl")

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    missing = [path for path in DAEMONS if not os.access(path, os.X_OK)]
    if missing:
        print("skipped: not installed (scripts/install-deps installs them):", *missing)
        sys.exit(77)
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
