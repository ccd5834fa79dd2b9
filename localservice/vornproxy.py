#!/usr/bin/env python3
"""An HTTP proxy for the tests (see vornlocal/proxy.py).

    vornproxy.py [--host H] [--port N] [--auth digest|basic|none]
                 [--user U --password P] [--log FILE]
                 [--nonce-uses N [--stale]] [--rechallenge-puts [--stale]]
                 [--refuse-expect] [--close-after MS]
                 [--receive-buffer BYTES] [--starter PID]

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

from vornlocal.proxy import SCHEMES, Proxy  # noqa: E402


def main(argv=None):
    p = argparse.ArgumentParser(description="HTTP proxy for the tests")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--auth", choices=SCHEMES, default="digest")
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--log", metavar="FILE")
    p.add_argument("--nonce-uses", type=int, default=0, metavar="N",
                   help="a Digest nonce takes N requests (0: any number)")
    p.add_argument("--stale", action="store_true",
                   help='a spent nonce is refused saying "stale=true"')
    p.add_argument("--rechallenge-puts", action="store_true",
                   help="every PUT after the first one is refused as if "
                   "its nonce were spent")
    p.add_argument("--refuse-expect", action="store_true",
                   help='a request with "Expect" gets 417')
    p.add_argument("--close-after", type=int, metavar="MS",
                   help="answers as if the connection were kept and closes "
                   "it MS milliseconds after each answer, unannounced")
    p.add_argument("--receive-buffer", type=int, metavar="BYTES",
                   help="socket receive buffer of every client connection "
                   "(SO_RCVBUF)")
    args = running.parse_args(p, argv)
    if args.nonce_uses < 0:
        p.error("--nonce-uses must be 0 or more")
    if args.close_after is not None and args.close_after < 0:
        p.error("--close-after must be 0 or more")
    if args.auth != "none" and not args.user:
        p.error("--user is needed with --auth " + args.auth)

    proxy = Proxy((args.host, args.port), args.auth, args.user, args.password,
                  args.log, nonce_uses=args.nonce_uses, stale=args.stale,
                  rechallenge_puts=args.rechallenge_puts,
                  refuse_expect=args.refuse_expect,
                  close_after=args.close_after,
                  receive_buffer=args.receive_buffer)
    running.serve_until_stopped(proxy)
    return 0


if __name__ == "__main__":
    sys.exit(main())
