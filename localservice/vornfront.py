#!/usr/bin/env python3
"""A front for the tests that loses, holds or replaces the service's answers
(see vornlocal/front.py).

    vornfront.py --service http://127.0.0.1:PORT [--host H] [--port N]
                [--starter PID]
    vornfront.py --fork-server [--host H] [--starter PID]

Prints "PORT <n>" once it listens; SIGTERM, SIGINT or the end of the
process that started it stop it.

With --fork-server it makes fronts on demand, each a process of its own
forked from this one, which has loaded the front's code once: a test that
starts a front for each of its cases pays for a fork, not for a Python
program's start. It prints "READY" once it takes requests, then answers
each line of its input:

    start URL   -> "PORT <n> <pid>" (a front before the service at URL,
                   listening on port n, as process pid), or "FAILED <why>"
    stop PID    -> "STOPPED <pid>" once that front has ended (SIGTERM, then
                   SIGKILL after five seconds): its connections are closed
                   as when a front program ends

The end of its input (the process that started it has ended) ends it and
every front it made; so does the end of its starter, for each front.
"""

import argparse
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vornlocal import running  # noqa: E402

# Before the slower imports: the starter and the stops are watched from here.
if __name__ == "__main__":
    running.begin()

from vornlocal.front import Front  # noqa: E402


def main(argv=None):
    p = argparse.ArgumentParser(description="front that loses, holds or replaces answers")
    p.add_argument("--service", metavar="URL")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--fork-server", action="store_true",
                   help="make fronts on demand (see the module's text)")
    args = running.parse_args(p, argv)
    if args.fork_server:
        return serve_forks(args.host)
    if not args.service:
        p.error("--service is required (or --fork-server)")
    try:
        front = Front((args.host, args.port), args.service)
    except ValueError as e:
        p.error(str(e))
    running.serve_until_stopped(front)
    return 0


def serve_forks(host):
    made = set()
    print("READY", flush=True)
    for line in sys.stdin:
        words = line.split()
        if len(words) == 2 and words[0] == "start":
            answer = _fork_front(host, words[1], made)
        elif len(words) == 2 and words[0] == "stop" and words[1].isdigit():
            answer = _stop_front(int(words[1]), made)
        else:
            answer = "FAILED unknown request"
        print(answer, flush=True)
    for pid in list(made):
        _stop_front(pid, made)
    return 0


def _fork_front(host, service_url, made):
    """A front before service_url in a process of its own: its answer line."""
    try:
        front = Front((host, 0), service_url)
    except (ValueError, OSError) as e:
        return "FAILED %s" % str(e).replace("\n", " ")
    pid = os.fork()
    if pid == 0:
        # The front: it reads no requests of the server's and prints
        # nothing into its answers; it ends with this server (its starter
        # now) or on SIGTERM.
        try:
            devnull = os.open(os.devnull, os.O_RDWR)
            os.dup2(devnull, 0)
            os.dup2(devnull, 1)
            running.begin()
            running.serve_until_stopped(front)
        finally:
            os._exit(0)
    front.server_close()
    made.add(pid)
    return "PORT %d %d" % (front.server_address[1], pid)


def _stop_front(pid, made):
    if pid not in made:
        return "FAILED no such front"
    made.discard(pid)
    try:
        os.kill(pid, signal.SIGTERM)
        deadline = time.monotonic() + 5
        while os.waitpid(pid, os.WNOHANG) == (0, 0):
            if time.monotonic() > deadline:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
                break
            time.sleep(0.01)
    except (ChildProcessError, ProcessLookupError):
        pass
    return "STOPPED %d" % pid


if __name__ == "__main__":
    sys.exit(main())
