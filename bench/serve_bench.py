#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The far end's rate and CPU per GB at 1, 16 and 64 clients, beside nginx and iperf3 -s.

Usage: bench/serve_bench.py QUINDLE [SECONDS]

Each server runs on 127.0.0.1 (a port the system picks, nginx and iperf3 on ports of their
own); curl clients download from quindle --serve and nginx (a 10 GB sparse file, sent with
sendfile) for SECONDS (default 5) each, iperf3 -c -R -P N streams from iperf3 -s. Prints one
row a server and a count of clients: the total rate and the server's CPU seconds per GB sent.
A figure to read, never a test: nothing here passes or fails.
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

CLIENTS = (1, 16, 64)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12]) + int(fields[13]) + int(fields[14])) / ticks


def wait_for_port(port):
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), 0.1).close()
            return
        except OSError:
            time.sleep(0.05)
    sys.exit(f"nothing listens on {port}")


def curl_clients(url, clients, seconds):
    """Total bytes the clients got in the time."""
    procs = [subprocess.Popen(["curl", "-s", "--noproxy", "*", "-o", "/dev/null", "-m",
                               str(seconds), "-w", "%{size_download}\n", url],
                              stdout=subprocess.PIPE, text=True) for _ in range(clients)]
    return sum(float(p.communicate()[0].split()[-1] or 0) for p in procs)


def iperf_clients(port, clients, seconds):
    out = subprocess.run(["iperf3", "-c", "127.0.0.1", "-p", str(port), "-R", "-P",
                          str(clients), "-t", str(seconds), "-f", "m"],
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        if ("[SUM]" in line or clients == 1) and "receiver" in line:
            words = line.split()
            at = words.index("MBytes") if "MBytes" in words else words.index("GBytes")
            scale = 1e6 if words[at] == "MBytes" else 1e9
            return float(words[at - 1]) * scale
    return 0.0


def measure(name, pid, run, seconds):
    for clients in CLIENTS:
        before = cpu_seconds(pid)
        started = time.monotonic()
        sent = run(clients, seconds)
        elapsed = time.monotonic() - started
        cpu = cpu_seconds(pid) - before
        rate = sent * 8 / elapsed / 1e9
        per_gb = cpu / (sent / 1e9) if sent else float("nan")
        print(f"{name:16} {clients:3} clients {rate:8.2f} Gbit/s {per_gb:8.3f} CPU s/GB",
              flush=True)


def nginx_children(master):
    out = subprocess.run(["pgrep", "-P", str(master)], capture_output=True, text=True).stdout
    return [int(p) for p in out.split()]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    quindle = sys.argv[1]
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    work = tempfile.mkdtemp(prefix="serve-bench-")
    started = []
    try:
        port = free_port()
        # Every client comes from 127.0.0.1: one address's share is raised to them all.
        serve = subprocess.Popen([quindle, "--serve", "--listen", f"127.0.0.1:{port}",
                                  "--max-per-address", "128",
                                  "--journal", os.path.join(work, "journal")],
                                 stdout=subprocess.DEVNULL)
        started.append(serve)
        wait_for_port(port)
        url = f"http://127.0.0.1:{port}/download"
        measure("quindle --serve", serve.pid, lambda n, s: curl_clients(url, n, s), seconds)

        nginx_port = free_port()
        with open(os.path.join(work, "big"), "wb") as f:
            f.truncate(10 ** 10)
        conf = os.path.join(work, "nginx.conf")
        with open(conf, "w") as f:
            f.write(f"""daemon off; master_process on; worker_processes 8; pid {work}/nginx.pid;
error_log {work}/error.log; events {{ worker_connections 1024; }}
http {{ access_log off; sendfile on; client_body_temp_path {work};
  proxy_temp_path {work}; fastcgi_temp_path {work}; uwsgi_temp_path {work};
  scgi_temp_path {work};
  server {{ listen 127.0.0.1:{nginx_port}; root {work}; }} }}
""")
        nginx = subprocess.Popen(["nginx", "-c", conf, "-p", work])
        started.append(nginx)
        wait_for_port(nginx_port)
        nginx_url = f"http://127.0.0.1:{nginx_port}/big"

        def nginx_cpu_run(n, s):
            return curl_clients(nginx_url, n, s)
        # nginx's work is in its workers: their CPU is summed through a stand-in pid.
        workers = nginx_children(nginx.pid)
        global cpu_seconds
        plain_cpu = cpu_seconds
        cpu_seconds = lambda pid: sum(plain_cpu(w) for w in workers)  # noqa: E731
        measure("nginx", nginx.pid, nginx_cpu_run, seconds)
        cpu_seconds = plain_cpu

        iperf_port = free_port()
        iperf = subprocess.Popen(["iperf3", "-s", "-p", str(iperf_port)],
                                 stdout=subprocess.DEVNULL)
        started.append(iperf)
        wait_for_port(iperf_port)
        measure("iperf3 -s", iperf.pid, lambda n, s: iperf_clients(iperf_port, n, s), seconds)
    finally:
        for proc in started:
            proc.terminate()
            proc.wait(10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
