#!/usr/bin/env python3
"""A front for the tests that loses, holds or replaces the service's answers
(see vornlocal/front.py).

    vornfront.py --service http://127.0.0.1:PORT [--host H] [--port N]
                [--starter PID]

Prints "PORT <n>" once it listens; SIGTERM, SIGINT or the end of the
process that started it stop it.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vornlocal import running  # noqa: E402

# Before the slower imports: the starter and the stops are watched from here.
if __name__ == "__main__":
    running.begin()

from vornlocal.front import Front  # noqa: E402


def main(argv=None):
    p = argparse.ArgumentParser(description="front that loses, holds or replaces answers")
    p.add_argument("--service", required=True, metavar="URL")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    args = running.parse_args(p, argv)
    try:
        front = Front((args.host, args.port), args.service)
    except ValueError as e:
        p.error(str(e))
    running.serve_until_stopped(front)
    return 0


if __name__ == "__main__":
    sys.exit(main())
