"""How the service and the proxy run as programs of their own."""

import os
import signal
import threading


def serve_until_stopped(server, before_close=None):
    """Serves on a thread until SIGTERM or SIGINT, or until the process that
    started this one is gone (a test that crashed), so that a stand-in never
    outlives its starter holding the starter's output open. Prints the port
    first: the starter reads it to know where to call."""
    stop = threading.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: stop.set())
    worker = threading.Thread(target=server.serve_forever,
                              kwargs={"poll_interval": 0.1}, daemon=True)
    worker.start()
    print("PORT %d" % server.server_address[1], flush=True)
    parent = os.getppid()
    while not stop.wait(0.1):
        if os.getppid() != parent:
            break
    if before_close:
        before_close()
    server.shutdown()
    server.server_close()
