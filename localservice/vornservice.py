#!/usr/bin/env python3
"""Local stand-in for the VornFiles web service.

    vornservice.py --make-keys KEYDIR [--key-stock N]
    vornservice.py --keys KEYDIR --data DATADIR [--host H] [--port N] [--demo]
                   [--starter PID]

See README.md in this folder.
"""

import argparse
import concurrent.futures
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vornlocal import running  # noqa: E402

# Before the slower imports: the starter and the stops are watched from here.
if __name__ == "__main__":
    running.begin()

from vornlocal import crypto  # noqa: E402
from vornlocal.server import LocalService  # noqa: E402
from vornlocal.store import Store  # noqa: E402

DEMO_LOGIN = "demo@vornfiles.test"
DEMO_PASSWORD = "Demo-Password-1"

# Keys made ahead for the accounts and recipients of a service that runs
# with this key folder (see crypto.use_key_stock).
KEY_STOCK = "key_stock.pem"


def make_keys(key_dir, stock=0):
    os.makedirs(key_dir, exist_ok=True)
    master_pem = os.path.join(key_dir, "master_private.pem")
    master_pub = os.path.join(key_dir, "master_public.b64")
    service_pem = os.path.join(key_dir, "service_private.pem")
    if not os.path.exists(master_pem):
        _write_private(master_pem, crypto.private_pem(crypto.new_rsa_key()))
    if not os.path.exists(master_pub):
        with open(master_pem, "rb") as f:
            key = crypto.load_private_pem(f.read())
        with open(master_pub, "w", encoding="ascii") as f:
            f.write(crypto.b64(crypto.public_der(key)) + "\n")
    if not os.path.exists(service_pem):
        _write_private(service_pem, crypto.private_pem(crypto.new_rsa_key()))
    stock_pem = os.path.join(key_dir, KEY_STOCK)
    if stock > 0 and not os.path.exists(stock_pem):
        # Made on every core: a stock takes seconds, not a minute.
        with concurrent.futures.ProcessPoolExecutor() as pool:
            pems = list(pool.map(_new_private_pem, range(stock)))
        # Whole or not at all: a stock cut short by an interruption would
        # never be made again.
        partial = stock_pem + ".part"
        if os.path.exists(partial):
            os.unlink(partial)
        _write_private(partial, b"".join(pems))
        os.replace(partial, stock_pem)


def _new_private_pem(_):
    return crypto.private_pem(crypto.new_rsa_key())


def _write_private(path, data):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(data)


def _load_key(key_dir, name):
    with open(os.path.join(key_dir, name), "rb") as f:
        return crypto.load_private_pem(f.read())


def seed_demo(store):
    """The demo account, created once and left alone afterwards."""
    if store.account(DEMO_LOGIN) is None:
        store.put_account({"login": DEMO_LOGIN, "password": DEMO_PASSWORD})


def main(argv=None):
    p = argparse.ArgumentParser(description="Local VornFiles service")
    p.add_argument("--make-keys", metavar="KEYDIR")
    p.add_argument("--key-stock", type=int, default=0, metavar="N",
                   help="with --make-keys: also N keys made ahead for the "
                   "accounts and recipients of the service")
    p.add_argument("--keys", metavar="KEYDIR")
    p.add_argument("--data", metavar="DATADIR")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--demo", action="store_true")
    p.add_argument("--tls-cert", metavar="PEM",
                   help="serve HTTPS with this certificate (and --tls-key)")
    p.add_argument("--tls-key", metavar="PEM")
    p.add_argument("--receive-buffer", type=int, metavar="BYTES",
                   help="socket receive buffer of every connection (SO_RCVBUF)")
    args = running.parse_args(p, argv)

    if args.make_keys:
        make_keys(args.make_keys, args.key_stock)
        return 0
    if not args.keys or not args.data:
        p.error("--keys and --data are required (or --make-keys)")
    if bool(args.tls_cert) != bool(args.tls_key):
        p.error("--tls-cert and --tls-key go together")

    crypto.use_key_stock(os.path.join(args.keys, KEY_STOCK))
    store = Store(args.data)
    if args.demo:
        seed_demo(store)
    server = LocalService((args.host, args.port), store,
                          _load_key(args.keys, "service_private.pem"),
                          _load_key(args.keys, "master_private.pem"),
                          tls=(args.tls_cert, args.tls_key) if args.tls_cert else None,
                          receive_buffer=args.receive_buffer)
    # The demo's colleagues hold accounts: only outside addresses need the
    # protection screen.
    server.service.recipient_keys.colleagues_have_accounts = args.demo

    running.serve_until_stopped(server, before_close=server.stopping.set)
    return 0


if __name__ == "__main__":
    sys.exit(main())
