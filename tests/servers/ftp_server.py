# SPDX-FileCopyrightText: 2026 The Quindle developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The test FTP servers: one account on several ports, all but the first storing at a known rate.

A throttled port reads the data connection at its rate; a slow-disk port reads it as
fast as it comes and confirms the store only once a disk of that rate would have it. A
TLS port (explicit, AUTH TLS) refuses a login and any transfer that is not encrypted.

Reads the password from QUINDLE_FTP_PASS (never from the command line, where every
user could read it) and writes its own pid file, then serves until SIGTERM.
"""

import argparse
import logging
import os
import signal
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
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


class SlowDiskDTPHandler(DTPHandler):
    """Receives at once; answers the end of a store when disk_rate would have stored it."""

    disk_rate = 0
    _first_byte_at = None

    def handle_read(self):
        if self._first_byte_at is None:
            self._first_byte_at = time.monotonic()
        super().handle_read()

    handle_read_event = handle_read  # the base class binds its own method to this name

    def handle_close(self):
        if self.receive and not self._closed and self._first_byte_at is not None:
            due = self._first_byte_at + self.tot_bytes_received / self.disk_rate
            if due > time.monotonic():
                self.del_channel()  # the closed socket would report itself again and again

                def finish():
                    if self._closed:
                        return  # closed meanwhile, with the control connection
                    self.add_channel(events=self.ioloop.READ)
                    DTPHandler.handle_close(self)

                self._first_byte_at = None
                self.ioloop.call_later(due - time.monotonic(), finish, _errback=self.handle_error)
                return
        super().handle_close()


def handler_class(authorizer, read_limit=0, disk_rate=0, base=FTPHandler):
    class Handler(base):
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
    if disk_rate:
        class SlowDiskDTP(SlowDiskDTPHandler):
            pass

        SlowDiskDTP.disk_rate = disk_rate
        Handler.dtp_handler = SlowDiskDTP
    return Handler


def tls_handler_class(authorizer, cert, key):
    # Only here: pyftpdlib has its TLS handlers only where PyOpenSSL is installed.
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class HandshakingDTPHandler(TLS_DTPHandler):
        """Lets the client start its TLS handshake on the data connection at once.

        libcurl does, before it sends the command of the transfer; pyftpdlib would close
        a data connection that has something to read before that command.
        """

        def readable(self):
            return self._ssl_accepting or super().readable()

        def _do_ssl_shutdown(self):
            super()._do_ssl_shutdown()
            # pyftpdlib passes over an error of the TLS shutdown and tries again at the
            # socket's next event. A peer that went without ending TLS (libcurl does, once
            # a store is done) leaves OpenSSL refusing every shutdown, and the socket it
            # closed is readable for good: the loop would spin and the file stay open.
            # Nothing can come of it any more, so the connection is closed without TLS.
            pending = self._ssl_want_read or self._ssl_want_write
            if self._ssl_closing and not self._closed and not pending:
                self._error = True  # close() then skips the TLS shutdown
                self.close()

    handler = handler_class(authorizer, base=TLS_FTPHandler)
    handler.dtp_handler = HandshakingDTPHandler
    handler.certfile = cert
    handler.keyfile = key
    handler.tls_control_required = True
    handler.tls_data_required = True
    return handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--throttled", action="append", default=[], metavar="PORT:RATE",
                        help="a port whose stores go at RATE bytes per second")
    parser.add_argument("--slow-disk", action="append", default=[], metavar="PORT:RATE",
                        help="a port whose stores are confirmed at RATE bytes per second")
    parser.add_argument("--tls", type=int, metavar="PORT",
                        help="a port that requires TLS (AUTH TLS) for the login and the data")
    parser.add_argument("--cert", help="the TLS port's certificate (PEM)")
    parser.add_argument("--key", help="the TLS port's private key (PEM)")
    parser.add_argument("--user", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--pid-file", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    if args.tls and not (args.cert and args.key):
        parser.error("--tls needs --cert and --key")
    password = os.environ.pop("QUINDLE_FTP_PASS")

    logging.basicConfig(filename=args.log, level=logging.INFO)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, password, args.root, perm="elradfmwMT")

    ioloop = IOLoop()
    servers = [FTPServer(("127.0.0.1", args.port), handler_class(authorizer), ioloop=ioloop)]
    for option, kind in ((args.throttled, "read_limit"), (args.slow_disk, "disk_rate")):
        for port_and_rate in option:
            port, rate = (int(part) for part in port_and_rate.split(":"))
            handler = handler_class(authorizer, **{kind: rate})
            servers.append(FTPServer(("127.0.0.1", port), handler, ioloop=ioloop))
    if args.tls:
        handler = tls_handler_class(authorizer, args.cert, args.key)
        servers.append(FTPServer(("127.0.0.1", args.tls), handler, ioloop=ioloop))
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
