"""How the service and the proxy run as programs of their own."""

import os
import signal
import threading
import time


def serve_until_stopped(server, before_close=None):
    """Serves on a thread until SIGTERM or SIGINT, or until the process that
    started this one is gone (a test that crashed), so that a stand-in never
    outlives its starter holding the starter's output open. Prints the port
    first: the starter reads it to know where to call."""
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
    parent = os.getppid()
    while not asked and os.getppid() == parent:
        time.sleep(0.1)
    if before_close:
        before_close()
    server.shutdown()
    server.server_close()
