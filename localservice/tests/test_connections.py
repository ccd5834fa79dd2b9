"""Connections as the service sees them: each request's log entry names the
connection it came on, kept-alive requests share one, an answer that ends
its connection says so, and over HTTPS every
connection costs one handshake, while a client that refuses the certificate
leaves the service serving; answers framed on request as the upload tests
need them (chunks, closes, raw text before the body is read)."""

import http.client
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error

from .serviceclient import Server, make_keys, read_through_head, read_to_end

HERE = os.path.dirname(os.path.abspath(__file__))
CERTIFICATES = os.path.join(HERE, "..", "..", "tests", "webservice",
                            "make_test_certificates.py")


def connections_of(server, path):
    return [e["connection"] for e in server.control("log")["requests"]
            if e["path"] == path]


class Connections(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vornservice-connections-")
        keys = os.path.join(cls.tmp, "keys")
        make_keys(keys)
        subprocess.run([sys.executable, CERTIFICATES, cls.tmp], check=True)
        cls.cert = os.path.join(cls.tmp, "server.crt")
        cls.plain = Server(keys, os.path.join(cls.tmp, "plain"))
        cls.tls = Server(keys, os.path.join(cls.tmp, "tls"),
                         tls=(cls.cert, os.path.join(cls.tmp, "server.key")))

    @classmethod
    def tearDownClass(cls):
        cls.plain.stop()
        cls.tls.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def requests(self, connection, path, count):
        for _ in range(count):
            connection.request("GET", path)
            answer = connection.getresponse()
            self.assertEqual(answer.status, 200)
            answer.read()
        connection.close()

    def test_kept_alive_requests_share_a_connection(self):
        for server, secure in ((self.plain, False), (self.tls, True)):
            with self.subTest(secure=secure):
                path = "/v1/publickey"
                before = len(connections_of(server, path))
                for _ in range(2):
                    if secure:
                        c = self.trusted()
                    else:
                        c = http.client.HTTPConnection("127.0.0.1", server.port, timeout=10)
                    self.requests(c, path, 3)
                numbers = connections_of(server, path)[before:]
                self.assertEqual(len(numbers), 6)
                self.assertEqual(len(set(numbers[:3])), 1)
                self.assertEqual(len(set(numbers[3:])), 1)
                self.assertNotEqual(numbers[0], numbers[3])

    def test_closing_answer_says_so(self):
        c = http.client.HTTPConnection("127.0.0.1", self.plain.port, timeout=10)
        c.request("GET", "/v1/publickey", headers={"Connection": "close"})
        answer = c.getresponse()
        answer.read()
        self.assertEqual(answer.getheader("Connection"), "close")
        self.assertTrue(answer.will_close)
        c.close()

    def trusted(self):
        return http.client.HTTPSConnection(
            "127.0.0.1", self.tls.port, timeout=10,
            context=ssl.create_default_context(cafile=self.cert))

    def counted(self, action):
        """Connections and handshakes that action added (the control request
        that reads the counts after it adds one of each)."""
        before = self.tls.control("connections")
        action()
        after = self.tls.control("connections")
        return (after["connections"] - before["connections"] - 1,
                after["handshakes"] - before["handshakes"] - 1)

    def test_one_handshake_per_tls_connection(self):
        self.assertEqual(self.counted(lambda: [self.requests(self.trusted(), "/v1/publickey", 2)
                                               for _ in range(2)]), (2, 2))
        self.assertEqual(self.plain.control("connections")["handshakes"], 0)

    def test_untrusting_client_leaves_the_service_serving(self):
        def refused():
            c = http.client.HTTPSConnection("127.0.0.1", self.tls.port, timeout=10,
                                            context=ssl.create_default_context())
            with self.assertRaises(ssl.SSLError):
                c.request("GET", "/v1/publickey")
            c.close()
        self.assertEqual(self.counted(refused), (1, 0))
        self.requests(self.trusted(), "/v1/publickey", 1)

    def test_framings(self):
        path = "/v1/publickey"
        c = http.client.HTTPConnection("127.0.0.1", self.plain.port, timeout=10)
        c.request("GET", path)
        plain = c.getresponse().read()
        c.close()
        for kind in ("chunked", "close", "hangup", "until_close"):
            with self.subTest(kind=kind):
                self.plain.control("framing", path=path, kind=kind, times=1)
                c = http.client.HTTPConnection("127.0.0.1", self.plain.port, timeout=10)
                c.request("GET", path)
                answer = c.getresponse()
                self.assertEqual(answer.read(), plain)
                self.assertEqual(answer.getheader("Transfer-Encoding") == "chunked", kind == "chunked")
                self.assertEqual(answer.getheader("Content-Length") is None, kind in ("chunked", "until_close"))
                self.assertEqual(answer.getheader("Connection") == "close", kind in ("close", "until_close"))
                if kind != "chunked":
                    # The service has closed its end: the next read finds the end.
                    self.assertEqual(c.sock.recv(1) if c.sock else b"", b"")
                c.close()

    def test_raw_early_answer(self):
        path = "/v1/printer/uploadvornchunked/RAW"
        raw = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"
        self.plain.control("framing", path=path, kind="raw", raw=raw, early=True, times=1)
        s = socket.create_connection(("127.0.0.1", self.plain.port), timeout=10)
        s.sendall(b"PUT " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n")
        got = b"".join(read_to_end(s))
        s.close()
        self.assertEqual(got, raw.encode())
        entries = [e for e in self.plain.control("log")["requests"] if e["path"] == path]
        self.assertEqual(entries[-1].get("framing"), "early")

    def test_drip(self):
        """The head at once, then the body a byte at a time, each after the
        interval, padded with blanks to the length asked for."""
        path = "/v1/no/such/call"      # an empty 404 answer, all padding
        self.plain.control("framing", path=path, kind="drip", interval=0.02, bytes=25, times=1)
        s = socket.create_connection(("127.0.0.1", self.plain.port), timeout=10)
        s.sendall(b"GET " + path.encode() + b" HTTP/1.1\r\nHost: x\r\n\r\n")
        got = read_through_head(s)
        head, body = got.split(b"\r\n\r\n", 1)
        self.assertTrue(head.startswith(b"HTTP/1.1 404"))
        self.assertIn(b"Content-Length: 25\r\n", head + b"\r\n")
        self.assertEqual(body, b"")
        pieces = read_to_end(s)
        s.close()
        self.assertEqual(b"".join(pieces), b" " * 25)
        # One byte a write, an interval apart: the client sees them apart.
        self.assertGreater(len(pieces), 12)

    def test_reset_after_skip(self):
        """The skipped request is served on the kept connection; the next
        one's head is read and the connection reset under its body."""
        path = "/v1/no/such/call"
        self.plain.control("framing", path=path, kind="reset", skip=1, times=1)
        s = socket.create_connection(("127.0.0.1", self.plain.port), timeout=10)
        s.sendall(b"PUT " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc")
        got = read_through_head(s)
        self.assertTrue(got.startswith(b"HTTP/1.1 404"))
        body = b"x" * (16 << 20)
        s.sendall(b"PUT " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Length: "
                  + str(len(body)).encode() + b"\r\n\r\n")
        with self.assertRaises((ConnectionResetError, BrokenPipeError)):
            s.sendall(body)
        s.close()
        entries = [e for e in self.plain.control("log")["requests"] if e["path"] == path]
        self.assertEqual([e.get("framing") for e in entries[-2:]], [None, "reset"])
        self.assertEqual(entries[-1]["connection"], entries[-2]["connection"])

    def test_abort_resets_before_the_body(self):
        """The head is read and the connection reset at once: the client's
        first byte of body meets the reset."""
        path = "/v1/no/such/abort"
        self.plain.control("framing", path=path, kind="abort", times=1)
        s = socket.create_connection(("127.0.0.1", self.plain.port), timeout=10)
        s.sendall(b"PUT " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\n")
        with self.assertRaises(ConnectionResetError):
            s.recv(1)
        with self.assertRaises((ConnectionResetError, BrokenPipeError)):
            s.sendall(b"abc")
        s.close()
        entries = [e for e in self.plain.control("log")["requests"] if e["path"] == path]
        self.assertEqual(entries[-1].get("framing"), "abort")

    def test_endless_headers(self):
        """A status line, then header lines for as long as the client reads,
        never the blank line that ends a head; the client hanging up ends it,
        and the log counts what was sent."""
        path = "/v1/publickey"
        self.plain.control("framing", path=path, kind="endless_headers", times=1)
        s = socket.create_connection(("127.0.0.1", self.plain.port), timeout=10)
        s.sendall(b"GET " + path.encode() + b" HTTP/1.1\r\nHost: x\r\n\r\n")
        got = b""
        while len(got) < (4 << 20):
            piece = s.recv(65536)
            self.assertTrue(piece)
            got += piece
        s.close()
        self.assertTrue(got.startswith(b"HTTP/1.1 200 OK\r\nX-Filler-0: "))
        self.assertNotIn(b"\r\n\r\n", got)
        entries = [e for e in self.plain.control("log")["requests"] if e["path"] == path]
        self.assertGreaterEqual(entries[-1]["bytes_sent"], len(got))

    def test_framing_refuses_what_it_cannot_do(self):
        for args in ({"path": "x", "kind": "close"}, {"path": "/v1", "kind": "gzip"},
                     {"path": "/v1", "kind": "raw"}, {"path": "/v1", "kind": "close", "early": True},
                     {"path": "/v1", "kind": "raw", "raw": "x", "after": "read"},
                     {"path": "/v1", "kind": "raw", "raw": "x", "early": True, "after": "later"},
                     {"path": "/v1", "kind": "slow_read", "bytes": 0},
                     {"path": "/v1", "kind": "drip", "interval": 0},
                     {"path": "/v1", "kind": "reset", "skip": -1}):
            with self.subTest(args=args):
                with self.assertRaises(urllib.error.HTTPError):
                    self.plain.control("framing", **args)



def pushed_into_held_connection(port, path):
    """Bytes of body a client with a small send buffer gets out on a
    connection whose answer came early and whose body is never read."""
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 16384)
    s.settimeout(10)
    s.connect(("127.0.0.1", port))
    s.sendall(b"PUT " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Length: 67108864\r\n\r\n")
    got = read_through_head(s)
    s.setblocking(False)
    piece, pushed = b"x" * 65536, 0
    deadline = time.monotonic() + 1
    while time.monotonic() < deadline:
        try:
            pushed += s.send(piece)
        except BlockingIOError:
            time.sleep(0.05)
    s.close()
    return got, pushed


class SmallReceiveBuffer(unittest.TestCase):
    """A service whose connections have a small receive buffer: what it
    does not read stays with the client, whatever the system's buffers."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vornservice-rcvbuf-")
        keys = os.path.join(cls.tmp, "keys")
        make_keys(keys)
        cls.small = Server(keys, os.path.join(cls.tmp, "small"), receive_buffer=8192)
        cls.usual = Server(keys, os.path.join(cls.tmp, "usual"))

    @classmethod
    def tearDownClass(cls):
        cls.small.stop()
        cls.usual.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_early_answer_then_held_body(self):
        raw = "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n{\"status\":0}"
        pushed = {}
        for name, server in (("small", self.small), ("usual", self.usual)):
            path = "/v1/printer/uploadvornchunked/HELD_" + name
            server.control("framing", path=path, kind="raw", raw=raw, early=True,
                           after="hold", seconds=3, times=1)
            got, pushed[name] = pushed_into_held_connection(server.port, path)
            self.assertEqual(got, raw.encode())
        # Small: what the service's buffer takes, beside the client's own.
        self.assertLess(pushed["small"], 512 * 1024)
        self.assertGreater(pushed["usual"], 2 * pushed["small"])

    def test_early_answer_then_body_read(self):
        path = "/v1/printer/uploadvornchunked/READ_AFTER"
        raw = "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n{\"status\":0}"
        self.small.control("framing", path=path, kind="raw", raw=raw, early=True,
                           after="read", times=1)
        s = socket.create_connection(("127.0.0.1", self.small.port), timeout=10)
        body = os.urandom(3 << 20)
        s.sendall(b"PUT " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Length: "
                  + str(len(body)).encode() + b"\r\n\r\n")
        got = b""
        while b"{\"status\":0}" not in got:
            got += s.recv(4096)
        s.sendall(body)      # read whole by the service, then the close
        self.assertEqual(s.recv(1), b"")
        s.close()

    def test_slow_read(self):
        """The body read a piece every interval: the answer comes once the
        last piece was read, not before."""
        path = "/v1/no/such/slow"
        self.small.control("framing", path=path, kind="slow_read", bytes=1024,
                           interval=0.05, times=1)
        s = socket.create_connection(("127.0.0.1", self.small.port), timeout=10)
        start = time.monotonic()
        s.sendall(b"PUT " + path.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Length: 20480\r\n\r\n"
                  + b"x" * 20480)
        got = read_through_head(s)
        elapsed = time.monotonic() - start
        s.close()
        self.assertTrue(got.startswith(b"HTTP/1.1 404"))
        self.assertGreaterEqual(elapsed, 19 * 0.05 * 0.9)
        entries = [e for e in self.small.control("log")["requests"] if e["path"] == path]
        self.assertEqual(entries[-1].get("framing"), "slow_read")
        self.assertEqual(entries[-1].get("body_received"), 20480)


if __name__ == "__main__":
    unittest.main()
