"""The tests' HTTP proxy (vornproxy.py) in front of the service: a password
asked with Digest or Basic before anything is forwarded, refused when wrong,
requests in absolute form forwarded with a Via header, CONNECT tunnels, a
refusal answered before the body (which is then read and dropped), and one
JSON line a exchange in its log. The Digest answers are computed here, from
the RFC, or by urllib's own handler."""

import base64
import hashlib
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from .serviceclient import Server, make_keys, read_through_head, read_to_end

HERE = os.path.dirname(os.path.abspath(__file__))
PROXY = os.path.join(os.path.dirname(HERE), "vornproxy.py")
USER, PASSWORD = "vorn", "s3cret"


class ProxyProcess:
    def __init__(self, folder, auth, mode=()):
        self.log = os.path.join(folder, "proxy-%s%s.log" % (auth, "".join(mode)))
        self.proc = subprocess.Popen(
            [sys.executable, PROXY, "--auth", auth, "--user", USER,
             "--password", PASSWORD, "--log", self.log] + list(mode),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("PORT "):
            self.proc.kill()
            raise RuntimeError("proxy did not start: %r" % line)
        self.port = int(line.split()[1])

    def entries(self):
        with open(self.log, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def stop(self):
        self.proc.terminate()
        self.proc.wait(5)
        self.proc.stdout.close()
        self.proc.stderr.close()


def read_head(sock):
    head, _, rest = read_through_head(sock).partition(b"\r\n\r\n")
    return head.decode("latin-1"), rest


def digest(challenge, method, uri, password=PASSWORD, nonce=None):
    params = dict(re.findall(r'(\w+)="?([^",]*)"?', challenge))
    nonce = nonce or params["nonce"]
    ha1 = hashlib.md5(("%s:%s:%s" % (USER, params["realm"], password)).encode()).hexdigest()
    ha2 = hashlib.md5(("%s:%s" % (method, uri)).encode()).hexdigest()
    nc, cnonce = "00000001", "0a4f113b"
    response = hashlib.md5(":".join((ha1, nonce, nc, cnonce, "auth", ha2)).encode()).hexdigest()
    return ('Digest username="%s", realm="%s", nonce="%s", uri="%s", qop=auth, nc=%s, '
            'cnonce="%s", response="%s", opaque="%s"'
            % (USER, params["realm"], nonce, uri, nc, cnonce, response, params.get("opaque", "")))


class ProxiesOfAService(unittest.TestCase):
    """A local service and the proxies a test starts in front of it, all
    stopped at the end."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vornproxy-")
        keys = os.path.join(cls.tmp, "keys")
        make_keys(keys)
        cls.service = Server(keys, os.path.join(cls.tmp, "data"))
        cls.proxies = []

    @classmethod
    def tearDownClass(cls):
        for proxy in cls.proxies:
            proxy.stop()
        cls.service.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    @classmethod
    def start_proxy(cls, auth, *mode):
        proxy = ProxyProcess(cls.tmp, auth, mode)
        cls.proxies.append(proxy)
        return proxy


class Proxies(ProxiesOfAService):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.digest = cls.start_proxy("digest")
        cls.basic = cls.start_proxy("basic")

    def target(self):
        return "http://127.0.0.1:%d/v1/publickey" % self.service.port

    def test_digest_by_urllib(self):
        self.logged = len(self.digest.entries())
        manager = urllib.request.HTTPPasswordMgrWithDefaultRealm()
        # urllib looks the proxy's password up by the address asked for.
        manager.add_password(None, self.target(), USER, PASSWORD)
        opener = urllib.request.build_opener(
            urllib.request.ProxyHandler({"http": "http://127.0.0.1:%d" % self.digest.port}),
            urllib.request.ProxyDigestAuthHandler(manager))
        with opener.open(self.target(), timeout=30) as answer:
            self.assertEqual(answer.status, 200)
            self.assertIn("vornproxy", answer.headers["Via"])
            self.assertIn("publickey", json.loads(answer.read()))
        self.assertEqual([(e["auth"], e["status"]) for e in self.wait_for_entries(self.digest, 2)[-2:]],
                         [("missing", 407), ("ok", 200)])

    def test_refusals(self):
        for name, password, nonce in (("wrong password", "wrong", None),
                                      ("nonce never issued", PASSWORD, "ab" * 16)):
            with self.subTest(name):
                self.logged = len(self.digest.entries())
                s = socket.create_connection(("127.0.0.1", self.digest.port), timeout=10)
                s.sendall(("GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % self.target()).encode())
                head, _ = read_head(s)
                self.assertTrue(head.startswith("HTTP/1.1 407"), head)
                challenge = re.search(r"Proxy-Authenticate: (.*)", head).group(1)
                self.assertTrue(challenge.startswith("Digest "))
                s.sendall(("GET %s HTTP/1.1\r\nHost: x\r\nProxy-Authorization: %s\r\n\r\n"
                           % (self.target(), digest(challenge, "GET", self.target(), password, nonce))).encode())
                head, _ = read_head(s)
                self.assertTrue(head.startswith("HTTP/1.1 407"), head)
                s.close()
                self.assertEqual(self.wait_for_entries(self.digest, 2)[-1]["auth"], "wrong")

    def test_refused_before_the_body(self):
        """A client that waits for "100 Continue" gets the refusal without
        sending its body; one that sends it anyway reads the refusal whole,
        and the proxy reads the body and drops it."""
        self.logged = len(self.digest.entries())
        body = b"x" * (8 << 20)
        head_text = ("PUT %s HTTP/1.1\r\nHost: x\r\nContent-Length: %d\r\n"
                     % (self.target(), len(body)))
        s = socket.create_connection(("127.0.0.1", self.digest.port), timeout=10)
        s.sendall((head_text + "Expect: 100-continue\r\n\r\n").encode())
        head, _ = read_head(s)
        self.assertTrue(head.startswith("HTTP/1.1 407"), head)
        s.close()
        self.assertEqual(self.wait_for_entries(self.digest, 1)[-1]["drained"], 0)
        s = socket.create_connection(("127.0.0.1", self.digest.port), timeout=10)
        s.sendall((head_text + "\r\n").encode())
        head, _ = read_head(s)
        self.assertTrue(head.startswith("HTTP/1.1 407"), head)
        s.sendall(body)
        # The body was read and dropped: the connection serves on.
        s.sendall(("GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % self.target()).encode())
        head, _ = read_head(s)
        self.assertTrue(head.startswith("HTTP/1.1 407"), head)
        s.close()
        self.assertEqual([e["drained"] for e in self.wait_for_entries(self.digest, 3)[-2:]],
                         [len(body), 0])

    def wait_for_entries(self, proxy, count):
        """The log, once it holds count entries more than before the test."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            entries = proxy.entries()
            if len(entries) >= self.logged + count:
                return entries
            time.sleep(0.05)
        self.fail("the proxy logged %d entries" % (len(proxy.entries()) - self.logged))

    def test_connect_tunnel_with_digest(self):
        self.logged = len(self.digest.entries())
        authority = "127.0.0.1:%d" % self.service.port
        s = socket.create_connection(("127.0.0.1", self.digest.port), timeout=10)
        s.sendall(("CONNECT %s HTTP/1.1\r\nHost: %s\r\n\r\n" % (authority, authority)).encode())
        head, _ = read_head(s)
        self.assertTrue(head.startswith("HTTP/1.1 407"), head)
        challenge = re.search(r"Proxy-Authenticate: (.*)", head).group(1)
        s.sendall(("CONNECT %s HTTP/1.1\r\nHost: %s\r\nProxy-Authorization: %s\r\n\r\n"
                   % (authority, authority, digest(challenge, "CONNECT", authority))).encode())
        head, _ = read_head(s)
        self.assertTrue(head.startswith("HTTP/1.1 200"), head)
        s.sendall(b"GET /v1/publickey HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
        got = b"".join(read_to_end(s, 65536))
        s.close()
        self.assertTrue(got.startswith(b"HTTP/1.1 200"))
        self.assertIn(b"publickey", got)
        self.assertEqual(self.wait_for_entries(self.digest, 2)[-1],
                         {"method": "CONNECT", "target": authority, "auth": "ok", "status": 200})

    def test_basic(self):
        for password, status in (("wrong", 407), (PASSWORD, 200)):
            with self.subTest(password=password):
                s = socket.create_connection(("127.0.0.1", self.basic.port), timeout=10)
                token = base64.b64encode(("%s:%s" % (USER, password)).encode()).decode()
                s.sendall(("GET %s HTTP/1.1\r\nHost: x\r\nProxy-Authorization: Basic %s\r\n\r\n"
                           % (self.target(), token)).encode())
                head, _ = read_head(s)
                s.close()
                self.assertTrue(head.startswith("HTTP/1.1 %d" % status), head)
                if status == 407:
                    self.assertIn('Proxy-Authenticate: Basic realm="vornproxy"', head)


class ProxiesThatAskAgain(ProxiesOfAService):
    """The modes of a proxy that asks again: nonces taken a given number of
    times (refused after, saying stale or not), every PUT after the first
    refused, "Expect" refused with 417."""

    def entries(self, proxy, count):
        """The log, once it holds count entries (a refusal is logged after
        its answer)."""
        deadline = time.monotonic() + 30
        while len(proxy.entries()) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        return proxy.entries()

    def exchange(self, proxy, method, credentials=None, challenge=None, extra=""):
        """Sends one request with a Digest answer to challenge (or the
        credentials given); the head of the answer, and its challenge."""
        target = "http://127.0.0.1:%d/v1/publickey" % self.service.port
        if challenge:
            credentials = digest(challenge, method, target)
        s = socket.create_connection(("127.0.0.1", proxy.port), timeout=10)
        s.sendall(("%s %s HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n%s%s\r\n"
                   % (method, target, extra,
                      "Proxy-Authorization: %s\r\n" % credentials if credentials else "")).encode())
        head, _ = read_head(s)
        s.close()
        found = re.search(r"Proxy-Authenticate: (.*)", head)
        return head, found.group(1).strip() if found else None

    def test_nonce_taken_once(self):
        for mode, stale in ((("--nonce-uses", "1"), False), (("--nonce-uses", "1", "--stale"), True)):
            with self.subTest(stale=stale):
                proxy = self.start_proxy("digest", *mode)
                head, challenge = self.exchange(proxy, "GET")
                self.assertTrue(head.startswith("HTTP/1.1 407"), head)
                head, _ = self.exchange(proxy, "GET", challenge=challenge)
                self.assertTrue(head.startswith("HTTP/1.1 200"), head)
                head, fresh = self.exchange(proxy, "GET", challenge=challenge)
                self.assertTrue(head.startswith("HTTP/1.1 407"), head)
                self.assertEqual("stale=true" in fresh, stale)
                head, _ = self.exchange(proxy, "GET", challenge=fresh)
                self.assertTrue(head.startswith("HTTP/1.1 200"), head)
                self.assertEqual([e["auth"] for e in self.entries(proxy, 4)], ["missing", "ok", "spent", "ok"])

    def test_every_later_put_refused(self):
        proxy = self.start_proxy("digest", "--rechallenge-puts", "--stale")
        _, challenge = self.exchange(proxy, "GET")
        for method, refused in (("PUT", False), ("PUT", True), ("GET", False), ("PUT", True)):
            head, fresh = self.exchange(proxy, method, challenge=challenge)
            self.assertEqual(head.startswith("HTTP/1.1 407"), refused, head)
            if refused:
                self.assertIn("stale=true", fresh)
                challenge = fresh
            else:
                self.assertIn("Via: 1.1 vornproxy", head)
        self.assertEqual([e["auth"] for e in self.entries(proxy, 5)],
                         ["missing", "ok", "spent", "ok", "spent"])

    def test_expect_refused(self):
        proxy = self.start_proxy("basic", "--refuse-expect")
        token = base64.b64encode(("%s:%s" % (USER, PASSWORD)).encode()).decode()
        head, _ = self.exchange(proxy, "PUT", "Basic " + token, extra="Expect: 100-continue\r\n")
        self.assertTrue(head.startswith("HTTP/1.1 417"), head)
        self.assertIn("Connection: close", head)
        head, _ = self.exchange(proxy, "PUT", extra="")
        self.assertTrue(head.startswith("HTTP/1.1 407"), head)
        self.assertIn('Proxy-Authenticate: Basic realm="vornproxy"', head)
        head, _ = self.exchange(proxy, "PUT", "Basic " + token)
        self.assertIn("Via: 1.1 vornproxy", head)
        entries = self.entries(proxy, 3)
        self.assertEqual([e["status"] for e in entries[:2]], [417, 407])
        self.assertIn("body", entries[2])


class ProxyClosingKeptConnections(ProxiesOfAService):
    """--close-after: answers that look kept (HTTP/1.1, no "Connection:
    close"), then, the time given after each answer, the close of the
    connection, with whatever the client sent on it meanwhile unread."""

    def test_request_on_a_kept_connection_is_lost(self):
        proxy = self.start_proxy("none", "--close-after", "500")
        request = ("GET http://127.0.0.1:%d/v1/publickey HTTP/1.1\r\nHost: x\r\n\r\n"
                   % self.service.port).encode()
        s = socket.create_connection(("127.0.0.1", proxy.port), timeout=10)
        s.sendall(request)
        head, body = read_head(s)
        self.assertTrue(head.startswith("HTTP/1.1 200"), head)
        self.assertNotIn("Connection:", head)
        length = int(re.search(r"Content-Length: (\d+)", head).group(1))
        while len(body) < length:
            body += s.recv(4096)
        # The next request goes before the close: no answer comes.
        s.sendall(request)
        try:
            after = b"".join(read_to_end(s))
        except ConnectionResetError:
            after = b""
        s.close()
        self.assertEqual(after, b"")
        deadline = time.monotonic() + 30
        while len(proxy.entries()) < 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(proxy.entries()[1], {"closed": True, "unread": len(request)})
        # A fresh connection is answered, and closed unread-free once idle.
        s = socket.create_connection(("127.0.0.1", proxy.port), timeout=10)
        s.sendall(request)
        head, _ = read_head(s)
        self.assertTrue(head.startswith("HTTP/1.1 200"), head)
        s.settimeout(10)
        try:
            b"".join(read_to_end(s))
        except ConnectionResetError:
            self.fail("the idle connection was reset")
        s.close()
        while len(proxy.entries()) < 4 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(proxy.entries()[3], {"closed": True, "unread": 0})


if __name__ == "__main__":
    unittest.main()
