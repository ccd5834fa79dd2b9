"""The tests' front (vornfront.py) before the service: requests passed on
whole and answered as the service answers them; "drop" lets the service act
and closes the client's connection without a byte of answer; "hold" keeps
the answer back; the log names what was forwarded and the rule applied."""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from .serviceclient import Server, make_keys

HERE = os.path.dirname(os.path.abspath(__file__))
FRONT = os.path.join(os.path.dirname(HERE), "vornfront.py")


class Front(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vornfront-")
        keys = os.path.join(cls.tmp, "keys")
        make_keys(keys)
        cls.service = Server(keys, os.path.join(cls.tmp, "data"))
        cls.proc = subprocess.Popen(
            [sys.executable, FRONT, "--service", cls.service.base],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = cls.proc.stdout.readline()
        if not line.startswith("PORT "):
            cls.proc.kill()
            raise RuntimeError("front did not start: %r" % line)
        cls.base = "http://127.0.0.1:%d" % int(line.split()[1])

    @classmethod
    def tearDownClass(cls):
        cls.proc.terminate()
        cls.proc.wait(5)
        cls.proc.stdout.close()
        cls.proc.stderr.close()
        cls.service.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def control(self, name, **args):
        req = urllib.request.Request(self.base + "/_front/" + name,
                                     data=json.dumps(args).encode(), method="POST")
        with urllib.request.urlopen(req, timeout=30) as answer:
            return json.loads(answer.read())

    def setUp(self):
        self.control("clear")

    def raw_get(self, path, timeout=30):
        """What the front sends back on a connection of its own: the bytes
        until it closes, or None when nothing came within timeout."""
        sock = socket.create_connection(("127.0.0.1", int(self.base.rsplit(":", 1)[1])), 30)
        sock.settimeout(timeout)
        sock.sendall(("GET %s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n" % path).encode())
        data = b""
        try:
            while True:
                piece = sock.recv(65536)
                if not piece:
                    return data
                data += piece
        except socket.timeout:
            return None
        finally:
            sock.close()

    def test_passes_answers_on(self):
        answer = self.raw_get("/v1/publickey")
        self.assertTrue(answer.startswith(b"HTTP/1.1 200"))
        self.assertIn(b'"publickey"', answer)

    def test_drop_after_the_service_acted(self):
        self.assertTrue(self.control("rule", path="/v1/publickey", mode="drop", times=1)["ok"])
        self.assertEqual(self.raw_get("/v1/publickey"), b"")
        # Once only.
        self.assertTrue(self.raw_get("/v1/publickey").startswith(b"HTTP/1.1 200"))
        entries = [e for e in self.control("log")["requests"] if e["path"] == "/v1/publickey"]
        self.assertEqual([(e["rule"], e["service_status"]) for e in entries[-2:]],
                         [("drop", 200), (None, 200)])

    def test_hold(self):
        self.control("rule", path="/v1/publickey", mode="hold", seconds=3, times=1)
        start = time.monotonic()
        self.assertIsNone(self.raw_get("/v1/publickey", timeout=1))
        self.assertEqual(self.raw_get("/v1/publickey", timeout=10)[:12], b"HTTP/1.1 200")
        self.assertLess(time.monotonic() - start, 10)


if __name__ == "__main__":
    unittest.main()
