#!/usr/bin/env python3
"""A front for the tests that loses, holds or replaces the service's answers
(see vornlocal/front.py).

    vornfront.py --service http://127.0.0.1:PORT [--host H] [--port N]

Prints "PORT <n>" once it listens; SIGTERM, SIGINT or the end of the
process that started it stop it.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vornlocal.front import Front  # noqa: E402
from vornlocal.running import serve_until_stopped  # noqa: E402


def main(argv=None):
    p = argparse.ArgumentParser(description="front that loses, holds or replaces answers")
    p.add_argument("--service", required=True, metavar="URL")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    args = p.parse_args(argv)
    try:
        front = Front((args.host, args.port), args.service)
    except ValueError as e:
        p.error(str(e))
    serve_until_stopped(front)
    return 0


if __name__ == "__main__":
    sys.exit(main())
