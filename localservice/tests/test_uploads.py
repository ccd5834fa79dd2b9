"""Chunked container uploads: bodies framed here from the protocol (not with
the service's code), the container rebuilt byte for byte and its signature
checked, refusals of what the service does not expect, and the faults the
test-control interface injects."""

import ctypes
import hashlib
import http.client
import json
import math
import os
import shutil
import struct
import tempfile
import unittest

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import rsa

from .serviceclient import Client, Server, make_keys, pss

DEMO = ("demo@vornfiles.test", "Demo-Password-1")
UNIT = 4000000

_tmp = _keys = _master = _server = None


def setUpModule():
    global _tmp, _keys, _master, _server
    _tmp = tempfile.mkdtemp(prefix="vornservice-upload-")
    _keys = os.path.join(_tmp, "keys")
    _master = make_keys(_keys)
    _server = Server(_keys, os.path.join(_tmp, "data"))


def tearDownModule():
    _server.stop()
    shutil.rmtree(_tmp, ignore_errors=True)


def chunk_bodies(container, signature, count=None):
    """The request bodies of a container: the count is the single-precision
    ceiling of size / 4,000,000; the last chunk takes the rest."""
    if count is None:
        count = int(math.ceil(ctypes.c_float(
            ctypes.c_float(len(container)).value / UNIT).value))
    bodies = []
    for i in range(count):
        data = container[i * UNIT:(i + 1) * UNIT if i < count - 1 else None]
        head = struct.pack("<5i", i, count, UNIT, len(data), len(signature))
        bodies.append(head + data + (signature if i == count - 1 else b""))
    return bodies


class Uploads(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.client = Client(_server, _master)
        cls.client.sign_in(*DEMO)

    def setUp(self):
        _server.control("upload/fail/clear")

    def sign(self, container, key=None):
        key = key or self.client.user_key
        return key.sign(hashlib.sha256(container).digest(), pss(),
                        hashes.SHA256())

    def put(self, name, body, session=None):
        """(HTTP status, answer object or raw text)."""
        conn = http.client.HTTPConnection("127.0.0.1", _server.port, timeout=30)
        try:
            conn.request("PUT", "/v1/printer/uploadvornchunked/" + name, body,
                         {"session": self.client.session
                          if session is None else session})
            reply = conn.getresponse()
            text = reply.read().decode("utf-8")
            try:
                answer = json.loads(text)
                answer.pop("signature", None)
                return reply.status, answer
            except ValueError:
                return reply.status, text
        finally:
            conn.close()

    def send_all(self, name, bodies):
        return [self.put(name, b)[1]["status"] for b in bodies]

    def test_containers_are_rebuilt_and_their_signature_checked(self):
        for size, count, last_data in ((10000000, 3, 2000000),
                                       (8000000, 2, 4000000),
                                       (20000001, 5, 4000001),
                                       (1234, 1, 1234)):
            with self.subTest(size=size):
                container = os.urandom(size)
                bodies = chunk_bodies(container, self.sign(container))
                self.assertEqual(len(bodies), count)
                self.assertEqual(len(bodies[-1]), 20 + last_data + 256)
                name = "DOC-%d" % size
                self.assertEqual(self.send_all(name, bodies), [0] * count)
                info = _server.control("upload/info", content=name)["upload"]
                self.assertTrue(info["complete"])
                with open(info["path"], "rb") as f:
                    self.assertEqual(f.read(), container)
                self.assertEqual(info["chunks"], count)

    def test_a_restart_from_chunk_zero_replaces_the_upload(self):
        first, second = os.urandom(9000000), os.urandom(5000000)
        self.put("DOC_again", chunk_bodies(first, self.sign(first))[0])
        self.assertEqual(self.send_all(
            "DOC_again", chunk_bodies(second, self.sign(second))), [0, 0])
        info = _server.control("upload/info", content="DOC_again")["upload"]
        with open(info["path"], "rb") as f:
            self.assertEqual(f.read(), second)

    def test_what_is_not_expected_is_refused(self):
        container = os.urandom(9000000)
        good = chunk_bodies(container, self.sign(container))
        other_key = rsa.generate_private_key(public_exponent=65537,
                                             key_size=2048)
        flipped = bytearray(good[2])
        flipped[-1] ^= 1
        cases = [
            ("signed by another key", [good[0], good[1],
                                       chunk_bodies(container, self.sign(
                                           container, other_key))[2]], 11),
            ("changed signature", [good[0], good[1], bytes(flipped)], 11),
            ("chunk skipped", [good[0], good[2]], 2),
            ("starts past chunk 0", [good[1]], 2),
            ("body cut short", [good[0][:-1]], 2),
            ("wrong unit", [good[0][:8] + struct.pack("<i", 1000)
                            + good[0][12:]], 2),
            ("count too large", chunk_bodies(container, self.sign(container),
                                             count=4)[:3], 2),
            ("count too small", chunk_bodies(container, self.sign(container),
                                             count=2), 2),
            ("no header", [b"1234"], 2),
        ]
        for label, bodies, status in cases:
            with self.subTest(label):
                name = "BAD_" + label.replace(" ", "_")
                statuses = self.send_all(name, bodies)
                self.assertEqual(statuses[:-1], [0] * (len(bodies) - 1))
                self.assertEqual(statuses[-1], status)
                info = _server.control("upload/info", content=name)["upload"]
                self.assertFalse(info["complete"])
        with self.subTest("unknown session"):
            status, answer = self.put("DOC_x", good[0], session="nope")
            self.assertEqual(answer["status"], 10)
        with self.subTest("name with other characters"):
            status, answer = self.put("DOC.x", good[0])
            self.assertEqual(answer["status"], 2)

    def test_injected_faults(self):
        container = os.urandom(5000)
        body = chunk_bodies(container, self.sign(container))[0]
        _server.control("upload/fail", chunk=0, mode="status", status=7,
                        error="Quota dépassé")
        self.assertEqual(self.put("DOC_f", body),
                         (200, {"status": 7, "error": "Quota dépassé"}))
        _server.control("upload/fail", mode="status", status=7)
        self.assertEqual(self.put("DOC_f", body)[1], {"status": 7})
        _server.control("upload/fail", mode="answer", answer={"state": 0})
        self.assertEqual(self.put("DOC_f", body)[1], {"state": 0})
        _server.control("upload/fail", mode="nonjson")
        self.assertEqual(self.put("DOC_f", body)[0], 200)
        _server.control("upload/fail", mode="http", status=503)
        self.assertEqual(self.put("DOC_f", body)[0], 503)
        for mode in ("drop", "stall"):
            with self.subTest(mode):
                _server.control("upload/fail", mode=mode, seconds=0.2)
                with self.assertRaises(http.client.RemoteDisconnected):
                    self.put("DOC_f", body)
        # The last chunk is taken, its answer lost: the same chunk once more
        # is not what the service expects.
        two = os.urandom(UNIT + 100)
        first, last = chunk_bodies(two, self.sign(two))
        self.assertEqual(self.put("DOC_s", first)[1]["status"], 0)
        _server.control("upload/fail", chunk=1, mode="store_drop")
        with self.assertRaises(http.client.RemoteDisconnected):
            self.put("DOC_s", last)
        self.assertTrue(_server.control("upload/info", content="DOC_s")["upload"]["complete"])
        self.assertEqual(self.put("DOC_s", last)[1],
                         {"status": 2, "error": "Morceau inattendu."})
        # Taken, its answer held back, then the connection closed.
        self.assertEqual(self.put("DOC_h", first)[1]["status"], 0)
        _server.control("upload/fail", chunk=1, mode="store_stall", seconds=0.2)
        with self.assertRaises(http.client.RemoteDisconnected):
            self.put("DOC_h", last)
        self.assertTrue(_server.control("upload/info", content="DOC_h")["upload"]["complete"])
        # A rule for chunk 1 leaves chunk 0 alone and is used up once hit.
        _server.control("upload/fail", chunk=1, mode="status", status=9)
        self.assertEqual(self.put("DOC_f", body)[1]["status"], 0)
        self.assertEqual(self.put("DOC_f", body)[1]["status"], 0)
        self.assertTrue(_server.control("upload/info",
                                        content="DOC_f")["upload"]["complete"])


if __name__ == "__main__":
    unittest.main()
