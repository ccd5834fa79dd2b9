"""How the service, the front and the proxy run as programs of their own.

Each calls begin() first, before its slower imports, then parse_args() for
its command line, and serve_until_stopped() once it listens. A stand-in never
outlives the process that started it (a test that crashed, a run command
killed while the service was starting), holding a port nobody will free, and
SIGTERM or SIGINT end it at any moment."""

import argparse
import os
import signal
import threading
import time

# The process whose end ends this one: the parent read by begin(), or the one
# named by --starter.
_starter = None


def begin():
    """The first step of each program. A shell that starts a program in the
    background leaves it SIGINT ignored, and that is inherited: both stops are
    given back their default action, ending the program at once, until
    serve_until_stopped takes them over. The parent is read now, while it is
    still the starter (once the starter has ended, the parent is whatever
    adopted this one)."""
    global _starter
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, signal.SIG_DFL)
    _starter = os.getppid()


def parse_args(parser, argv=None):
    """The command line, with --starter: a starter that names itself closes
    the moments before begin(), when this one cannot tell yet who started it.
    A starter already gone ends this one here, quietly, before it listens."""
    global _starter
    parser.add_argument("--starter", type=_process_id, metavar="PID",
                        help="the process that starts this one (its parent "
                        "by default): this one ends when it has ended")
    args = parser.parse_args(argv)
    if args.starter is not None:
        _starter = args.starter
    if _starter is not None and os.getppid() != _starter:
        raise SystemExit(0)
    return args


def _process_id(text):
    try:
        value = int(text)
    except ValueError:
        value = 0
    if value <= 0:
        raise argparse.ArgumentTypeError("%r is not a process id" % text)
    return value


def serve_until_stopped(server, before_close=None):
    """Serves on a thread until SIGTERM or SIGINT, or until the starter is
    gone. Prints the port first: the starter reads it to know where to
    call."""
    # A handler runs in the main thread between two of its steps, maybe while
    # that thread holds a lock (an Event's, a stream's), and a second signal
    # runs one inside the first: it only notes the request, taking no lock,
    # and the loop below, which sleeps rather than waits on a lock, acts on it.
    asked = []
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda signum, frame: asked.append(signum))
    worker = threading.Thread(target=server.serve_forever,
                              kwargs={"poll_interval": 0.1}, daemon=True)
    worker.start()
    print("PORT %d" % server.server_address[1], flush=True)
    starter = _starter if _starter is not None else os.getppid()
    while not asked and os.getppid() == starter:
        time.sleep(0.1)
    if before_close:
        before_close()
    server.shutdown()
    server.server_close()
