"""The service, the front and the proxy end when asked to, and the service
does not outlive the process that started it."""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from .serviceclient import SERVICE, Server, make_keys


class Lifetime(unittest.TestCase):
    def test_ends_with_its_starter(self):
        tmp = tempfile.mkdtemp(prefix="vornservice-test-")
        self.addCleanup(shutil.rmtree, tmp, True)
        keys = os.path.join(tmp, "keys")
        make_keys(keys)
        # A starter that launches the service, waits until it listens, says
        # its pid and ends, as a test that crashes would.
        script = ('"$0" "$1" --keys "$2" --data "$3" --port 0 >"$4" 2>/dev/null & p=$!; '
                  'i=0; while ! grep -q PORT "$4" && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done; '
                  'echo $p')
        starter = subprocess.run(
            ["sh", "-c", script, sys.executable, SERVICE, keys,
             os.path.join(tmp, "data"), os.path.join(tmp, "out")],
            capture_output=True, text=True, check=True, timeout=60)
        pid = int(starter.stdout.split()[0])
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.1)
        os.kill(pid, 9)
        self.fail("the service outlived the process that started it")


HERE = os.path.dirname(os.path.abspath(__file__))
FRONT = os.path.join(os.path.dirname(HERE), "vornfront.py")
PROXY = os.path.join(os.path.dirname(HERE), "vornproxy.py")

# How a stop is asked for: the signals, each followed by a pause (seconds).
# A shell's traps send a second signal while the first is being handled (the
# run command's on SIGINT, then again as it exits); a burst puts one in every
# step of the handling.
STOPS = {
    "SIGTERM": [(signal.SIGTERM, 0)],
    "SIGINT": [(signal.SIGINT, 0)],
    "SIGTERM then SIGINT": [(signal.SIGTERM, 0.00002), (signal.SIGINT, 0)],
    "a burst of both": [(signal.SIGINT if i % 2 else signal.SIGTERM, 0.00002)
                        for i in range(8)],
}
ROUNDS = 3


class Stopping(unittest.TestCase):
    """The service, the front and the proxy end on SIGTERM and SIGINT, sent
    once or several times, at any moment: as the port is printed, after
    requests with a connection still open, or idle."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vornstop-")
        cls.keys = os.path.join(cls.tmp, "keys")
        make_keys(cls.keys)
        # What the front and the proxy pass requests on to.
        cls.service = Server(cls.keys, os.path.join(cls.tmp, "data"))

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def program(self, name, number):
        """The command line of one copy, and the request it is sent (a
        target of its own port, or an absolute one for the proxy)."""
        if name == "service":
            data = os.path.join(self.tmp, "data-%d" % number)
            return ([SERVICE, "--keys", self.keys, "--data", data, "--port", "0"],
                    lambda port: "/v1/publickey")
        if name == "front":
            return ([FRONT, "--service", self.service.base],
                    lambda port: "/v1/publickey")
        return ([PROXY, "--auth", "none"],
                lambda port: self.service.base + "/v1/publickey")

    @staticmethod
    def ask(port, target):
        with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
            s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                       "Connection: close\r\n\r\n" % target).encode())
            answer = b""
            while True:
                piece = s.recv(65536)
                if not piece:
                    return answer
                answer += piece

    def test_ends_on_every_stop(self):
        for name in ("service", "front", "proxy"):
            for moment in ("as its port is printed", "after requests", "idle"):
                with self.subTest(program=name, moment=moment):
                    self.stop_batch(name, moment)

    def stop_batch(self, name, moment):
        runs = []
        try:
            # The copies of one moment run side by side: the stops take no
            # longer than one copy does.
            for stop in sorted(STOPS) * ROUNDS:
                args, target = self.program(name, len(runs))
                proc = subprocess.Popen([sys.executable] + args,
                                        stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
                runs.append((stop, proc, target, []))
            for stop, proc, target, kept in runs:
                line = proc.stdout.readline()
                if not line.startswith("PORT "):
                    proc.kill()
                    self.fail("%s did not start: %r %s" % (name, line, proc.stderr.read()))
                port = int(line.split()[1])
                if moment == "after requests":
                    for _ in range(3):
                        self.assertIn(b" 200 ", self.ask(port, target(port)))
                    # A connection that is still open, its handler waiting
                    # for a request.
                    kept.append(socket.create_connection(("127.0.0.1", port), timeout=30))
                elif moment == "idle":
                    time.sleep(0.2)
                for sig, pause in STOPS[stop]:
                    try:
                        proc.send_signal(sig)
                    except ProcessLookupError:
                        break
                    if pause:
                        time.sleep(pause)
            deadline = time.monotonic() + 60
            hung = []
            for stop, proc, _, _ in runs:
                try:
                    status = proc.wait(max(0.1, deadline - time.monotonic()))
                except subprocess.TimeoutExpired:
                    hung.append(stop)
                    continue
                # A signal that comes as the interpreter ends (its handler
                # gone) ends it too.
                sent = {-sig for sig, _ in STOPS[stop]}
                if status not in {0} | sent:
                    self.fail("%s, stopped by %s, ended with %d: %s"
                              % (name, stop, status, proc.stderr.read()))
            self.assertEqual(hung, [], "%s went on running after these stops" % name)
        finally:
            for _, proc, _, kept in runs:
                for s in kept:
                    s.close()
                if proc.poll() is None:
                    proc.kill()
                proc.wait()
                proc.stdout.close()
                proc.stderr.close()
