"""The tests' front (vornfront.py) before the service: requests passed on
whole and answered as the service answers them; "drop" lets the service act
and closes the client's connection without a byte of answer; "hold" keeps
the answer back; "replace" answers in the service's place once it acted;
"tamper" passes on the same JSON with a signature that no longer verifies;
"restatus" passes on the service's own answer under another HTTP status;
"cut" closes the request before the service; "replay" gives it an earlier
answer; the log names what was forwarded and the rule applied."""

import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.request

from cryptography.hazmat.primitives import hashes, serialization

from .serviceclient import Server, answer_verifies, make_keys, pss

HERE = os.path.dirname(os.path.abspath(__file__))
FRONT = os.path.join(os.path.dirname(HERE), "vornfront.py")


class Front(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vornfront-")
        keys = os.path.join(cls.tmp, "keys")
        master = make_keys(keys)
        cls.service = Server(keys, os.path.join(cls.tmp, "data"))
        cls.proc = subprocess.Popen(
            [sys.executable, FRONT, "--service", cls.service.base],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = cls.proc.stdout.readline()
        if not line.startswith("PORT "):
            cls.proc.kill()
            raise RuntimeError("front did not start: %r" % line)
        cls.base = "http://127.0.0.1:%d" % int(line.split()[1])
        with urllib.request.urlopen(cls.service.base + "/v1/publickey", timeout=30) as answer:
            doc = json.loads(answer.read())
        master.verify(base64.b64decode(doc["masterkeysignature"]),
                      doc["publickey"].encode(), pss(), hashes.SHA256())
        cls.service_key = serialization.load_der_public_key(base64.b64decode(doc["publickey"]))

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

    def test_hold_released(self):
        # Held until the test lets it go, then the service's own answer.
        self.control("rule", path="/v1/publickey", mode="hold", seconds=600, times=1)
        before = len(self.control("log")["requests"])
        got = []
        client = threading.Thread(target=lambda: got.append(self.raw_get("/v1/publickey", timeout=60)))
        client.start()
        deadline = time.monotonic() + 30
        while len(self.control("log")["requests"]) == before and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.control("log")["requests"][before]["rule"], "hold")
        self.assertTrue(client.is_alive())
        self.assertTrue(self.control("release", path="/v1/publickey")["ok"])
        client.join(60)
        self.assertFalse(client.is_alive())
        self.assertTrue(got[0].startswith(b"HTTP/1.1 200"))
        self.assertIn(b'"publickey"', got[0])

    @staticmethod
    def split(answer):
        """(status line, headers in lower case, body) of a whole answer."""
        head, _, body = answer.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        headers = dict(line.split(": ", 1) for line in lines[1:])
        return lines[0], {k.lower(): v for k, v in headers.items()}, body

    def served(self, path):
        """The service's own answer, and what the log says the front did."""
        before = len(self.control("log")["requests"])
        answer = self.raw_get(path)
        entries = self.control("log")["requests"][before:]
        return answer, [(e["rule"], e["service_status"]) for e in entries]

    def test_replace_after_the_service_acted(self):
        # A captive portal's page by default, then an answer of the test's
        # choosing; each once, after the service had answered.
        self.control("rule", path="/v1/nonce", mode="replace", times=1)
        answer, log = self.served("/v1/nonce")
        status, headers, body = self.split(answer)
        self.assertEqual(status, "HTTP/1.1 200 OK")
        self.assertTrue(headers["content-type"].startswith("text/html"))
        self.assertTrue(body.startswith(b"<!DOCTYPE html>"))
        self.assertEqual(int(headers["content-length"]), len(body))
        self.assertEqual(log, [("replace", 200)])

        self.control("rule", path="/v1/nonce", mode="replace", times=1, status=502,
                     body="Bad gateway", content_type="text/plain")
        answer, log = self.served("/v1/nonce")
        status, headers, body = self.split(answer)
        self.assertEqual((status.split(" ")[1], headers["content-type"], body),
                         ("502", "text/plain", b"Bad gateway"))
        self.assertEqual(log, [("replace", 200)])

        answer, log = self.served("/v1/nonce")
        self.assertTrue(answer_verifies(self.service_key, self.split(answer)[2].decode("utf-8")))
        self.assertEqual(log, [(None, 200)])

    def test_tamper(self):
        # The service's signed answer, the same JSON once tampered with, but
        # its signature no longer verifies.
        own = self.split(self.raw_get("/v1/nonce"))[2].decode("utf-8")
        self.assertTrue(answer_verifies(self.service_key, own))
        self.control("rule", path="/v1/nonce", mode="tamper", times=1)
        answer, log = self.served("/v1/nonce")
        status, headers, body = self.split(answer)
        self.assertEqual(status, "HTTP/1.1 200 OK")
        self.assertEqual(int(headers["content-length"]), len(body))
        tampered = body.decode("utf-8")
        self.assertTrue(tampered.startswith("{ "))
        self.assertFalse(answer_verifies(self.service_key, tampered))
        strip = lambda doc: {k: v for k, v in doc.items() if k != "signature"}
        self.assertEqual(strip(json.loads(tampered)), strip(json.loads(own)))
        self.assertEqual(log, [("tamper", 200)])

    def test_restatus(self):
        # The service's own signed answer, byte for byte, under the status the
        # rule gives: the log keeps the status the service gave.
        self.control("rule", path="/v1/nonce", mode="restatus", times=1, status=429)
        answer, log = self.served("/v1/nonce")
        status, headers, body = self.split(answer)
        self.assertTrue(status.startswith("HTTP/1.1 429"))
        self.assertEqual(int(headers["content-length"]), len(body))
        self.assertTrue(answer_verifies(self.service_key, body.decode("utf-8")))
        self.assertEqual(log, [("restatus", 200)])

    def service_saw(self, path):
        """How many requests of that path the service itself logged."""
        return sum(e["path"] == path for e in self.service.control("log")["requests"])

    def test_cut_before_the_service(self):
        # The request goes no further: the service never sees it, and the
        # client's connection closes without a byte.
        seen = self.service_saw("/v1/publickey")
        self.control("rule", path="/v1/publickey", mode="cut", times=1)
        answer, log = self.served("/v1/publickey")
        self.assertEqual(answer, b"")
        self.assertEqual(log, [("cut", None)])
        self.assertEqual(self.service_saw("/v1/publickey"), seen)
        self.assertTrue(self.raw_get("/v1/publickey").startswith(b"HTTP/1.1 200"))
        self.assertEqual(self.service_saw("/v1/publickey"), seen + 1)

    def test_replay_of_an_earlier_answer(self):
        # The latest answer passed back for a path given whole to a request
        # of another: the service's signature still verifies over it, and
        # the service never sees the request it stands for.
        earlier = self.split(self.raw_get("/v1/nonce"))[2]
        seen = self.service_saw("/v1/publickey")
        self.control("rule", path="/v1/publickey", mode="replay", times=1, **{"from": "/v1/non"})
        answer, log = self.served("/v1/publickey")
        status, headers, body = self.split(answer)
        self.assertEqual(status, "HTTP/1.1 200 OK")
        self.assertEqual(body, earlier)
        self.assertTrue(answer_verifies(self.service_key, body.decode("utf-8")))
        self.assertEqual(log, [("replay", None)])
        self.assertEqual(self.service_saw("/v1/publickey"), seen)
        self.assertIn(b'"publickey"', self.raw_get("/v1/publickey"))

    def test_rules_refused(self):
        for rule in ({"path": "/v1/nonce", "mode": "rewrite"},
                     {"mode": "replace"},
                     {"path": "/v1/nonce", "mode": "replace", "status": 42},
                     {"path": "/v1/nonce", "mode": "replace", "body": 3},
                     {"path": "/v1/nonce", "mode": "replay"},
                     {"path": "/v1/nonce", "mode": "drop", "from": "/v1/publickey"},
                     # Nothing passed back yet for that path.
                     {"path": "/v1/nonce", "mode": "replay", "from": "/v1/never"}):
            req = urllib.request.Request(self.base + "/_front/rule",
                                         data=json.dumps(rule).encode(), method="POST")
            with self.assertRaises(urllib.error.HTTPError) as caught:
                urllib.request.urlopen(req, timeout=30)
            self.assertEqual(caught.exception.code, 400, rule)
            caught.exception.close()
        self.assertTrue(self.raw_get("/v1/nonce").startswith(b"HTTP/1.1 200"))


class ForkServer(unittest.TestCase):
    """Fronts made on demand by one process that loaded the front's code:
    each forwards as a front program does, and goes with its stop (its
    held connections closed as when a front program ends) or with the
    process that asked for it."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vornforks-")
        keys = os.path.join(cls.tmp, "keys")
        make_keys(keys)
        cls.service = Server(keys, os.path.join(cls.tmp, "data"))

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        self.maker = subprocess.Popen([sys.executable, FRONT, "--fork-server"],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.end_maker)
        self.assertEqual(self.maker.stdout.readline(), "READY\n")

    def end_maker(self):
        if self.maker.poll() is None:
            self.maker.kill()
            self.maker.wait(10)
        self.maker.stdin.close()
        self.maker.stdout.close()

    def ask(self, line):
        self.maker.stdin.write(line + "\n")
        self.maker.stdin.flush()
        return self.maker.stdout.readline().split()

    def start_front(self):
        answer = self.ask("start " + self.service.base)
        self.assertEqual(answer[0], "PORT", answer)
        return int(answer[1]), int(answer[2])

    @staticmethod
    def alive(pid):
        # The maker reaps what it stopped; a front it did not stop is its
        # child until then.
        try:
            with open("/proc/%d/stat" % pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] != "Z"
        except FileNotFoundError:
            return False

    def test_fronts_forward_and_go_when_stopped(self):
        port, pid = self.start_front()
        other_port, other_pid = self.start_front()
        self.assertNotEqual(port, other_port)
        base = "http://127.0.0.1:%d" % port
        with urllib.request.urlopen(base + "/v1/publickey", timeout=30) as answer:
            self.assertIn(b'"publickey"', answer.read())
        # A held request's connection closes as the front goes.
        req = urllib.request.Request(base + "/_front/rule", method="POST", data=json.dumps(
            {"path": "/v1/publickey", "mode": "hold", "seconds": 600}).encode())
        urllib.request.urlopen(req, timeout=30).close()
        held = socket.create_connection(("127.0.0.1", port), 30)
        held.sendall(b"GET /v1/publickey HTTP/1.1\r\nHost: x\r\n\r\n")
        time.sleep(0.3)
        self.assertEqual(self.ask("stop %d" % pid), ["STOPPED", str(pid)])
        held.settimeout(30)
        self.assertEqual(held.recv(100), b"")
        held.close()
        self.assertFalse(self.alive(pid))
        with self.assertRaises(OSError):
            socket.create_connection(("127.0.0.1", port), 5).close()
        # The other is still there.
        with urllib.request.urlopen("http://127.0.0.1:%d/v1/nonce" % other_port, timeout=30) as answer:
            self.assertEqual(answer.status, 200)
        self.assertEqual(self.ask("stop %d" % pid)[0], "FAILED")
        self.assertEqual(self.ask("start ftp://x")[0], "FAILED")

    def test_fronts_end_with_the_asker(self):
        _, pid = self.start_front()
        self.maker.stdin.close()
        self.maker.wait(30)
        deadline = time.monotonic() + 30
        while self.alive(pid) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertFalse(self.alive(pid))


if __name__ == "__main__":
    unittest.main()
