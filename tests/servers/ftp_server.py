"""The test FTP servers: one account on two ports, the second storing at a known rate.

Reads the password from QUINDLE_FTP_PASS (never from the command line, where every
user could read it) and writes its own pid file, then serves until SIGTERM.
"""

import argparse
import logging
import os
import signal
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.servers import FTPServer


class SteadyThrottledDTPHandler(ThrottledDTPHandler):
    """Receives at read_limit bytes per second on average from the first byte on.

    pyftpdlib's own throttle lets two seconds' worth through at once and then sleeps
    two seconds, so a short store would not see the configured rate.
    """

    def _throttle_bandwidth(self, len_chunk, max_speed):
        now = time.monotonic()
        if getattr(self, "_first_byte_at", None) is None:
            self._first_byte_at = now
            self._bytes_so_far = 0
        self._bytes_so_far += len_chunk
        delay = self._first_byte_at + self._bytes_so_far / max_speed - now
        if delay <= 0:
            return

        def wake():
            self.add_channel(events=self.ioloop.READ if self.receive else self.ioloop.WRITE)

        self.del_channel()
        self._cancel_throttler()
        self._throttler = self.ioloop.call_later(delay, wake, _errback=self.handle_error)


def handler_class(authorizer, read_limit):
    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    # Tests of a refused login should not wait the default 3 s.
    Handler.auth_failed_timeout = 0.2
    Handler.banner = "Quindle test FTP server ready."
    if read_limit:
        class SlowDTP(SteadyThrottledDTPHandler):
            pass

        SlowDTP.read_limit = read_limit
        Handler.dtp_handler = SlowDTP
    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--slow-port", type=int, required=True)
    parser.add_argument("--slow-rate", type=int, required=True, help="bytes per second")
    parser.add_argument("--user", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--pid-file", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    password = os.environ.pop("QUINDLE_FTP_PASS")

    logging.basicConfig(filename=args.log, level=logging.INFO)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, password, args.root, perm="elradfmwMT")

    ioloop = IOLoop()
    servers = [
        FTPServer(("127.0.0.1", args.port), handler_class(authorizer, 0), ioloop=ioloop),
        FTPServer(("127.0.0.1", args.slow_port),
                  handler_class(authorizer, args.slow_rate), ioloop=ioloop),
    ]
    for server in servers:
        server.max_cons = 64

    def stop(*_):
        # Nothing to save: the logs are written line by line.
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    with open(args.pid_file, "w") as pid_file:
        pid_file.write(f"{os.getpid()}\n")
    # No fixed poll timeout: the throttle's timers then fire on time.
    ioloop.loop(timeout=None, blocking=True)


if __name__ == "__main__":
    main()
