"""An HTTP proxy for the tests, of the kind a company puts between its
machines and the Internet: it forwards requests in absolute form
("PUT http://host:port/path HTTP/1.1") and opens CONNECT tunnels, once the
client has proven the proxy password with the one scheme chosen at start:

- "digest": RFC 7616 Digest with MD5 and qop "auth" (the nonces are the
  proxy's own; a nonce it did not issue, a wrong user or a wrong response
  gets 407 again);
- "basic": RFC 7617 Basic;
- "none": no password asked.

Modes for clients that must cope with a proxy that asks again:

- nonce_uses N: a Digest nonce takes N requests; a later request with it is
  refused with a fresh challenge (what a farm of proxies that share no
  nonces does), saying "stale=true" when stale is set ("spent" in the log);
- rechallenge_puts: once one PUT has gone through, every later PUT is
  refused that way, whatever it carries, for ever;
- refuse_expect: a request with an "Expect" header gets "417 Expectation
  Failed" (an HTTP/1.0-style proxy) before any password is looked at, and
  the connection closes.

A mode for clients that keep connections: close_after MS answers HTTP/1.1
without "Connection: close", as if the connection were kept, and closes it
MS milliseconds after each answer (a refusal included) without reading what
the client sent meanwhile (what many small proxies do). The close is logged
as {"closed": true, "unread": bytes the client had sent on it and the proxy
never read}. receive_buffer BYTES bounds the socket receive buffer of every
client connection (SO_RCVBUF): what the proxy does not read then mostly
stays with the client, unacknowledged, whatever the system's buffers.

A refusal (407) is answered as soon as the head is read, before any body:
a client that sent "Expect: 100-continue" sends none; one that sends its
body anyway has it read and thrown away, so that it meets no reset. An
accepted request with "Expect: 100-continue" gets "100 Continue" from the
proxy itself. Every exchange is written as one JSON line to the log file:
"method", "target", "auth" ("ok", "missing", "wrong", "spent"), "status" (the one
the client got) and, for a forwarded request, "body" (bytes forwarded), for
a refused one "drained" (bytes of body read and dropped).
"""

import hashlib
import json
import os
import re
import secrets
import select
import socket
import threading
import base64
import fcntl
import struct
import termios
import time
from http.client import HTTPResponse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

REALM = "vornproxy"
SCHEMES = ("digest", "basic", "none")
# Headers that belong to one hop and are not passed on.
HOP_BY_HOP = {"connection", "keep-alive", "proxy-authorization",
              "proxy-authenticate", "proxy-connection", "te", "trailer",
              "upgrade", "expect"}
_PIECE = 64 * 1024
_PARAM = re.compile(r'\s*([A-Za-z0-9_-]+)\s*=\s*("(?:[^"\\]|\\.)*"|[^,\s]*)\s*(?:,|$)')


def _md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def parse_digest(value):
    """The parameters of a "Digest ..." credential, or None."""
    scheme, _, rest = value.strip().partition(" ")
    if scheme.lower() != "digest":
        return None
    params = {}
    pos = 0
    rest = rest.strip()
    while pos < len(rest):
        m = _PARAM.match(rest, pos)
        if not m or m.end() == pos:
            return None
        key, raw = m.group(1).lower(), m.group(2)
        if raw.startswith('"'):
            raw = re.sub(r"\\(.)", r"\1", raw[1:-1])
        params[key] = raw
        pos = m.end()
    return params


class Proxy(ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False

    def __init__(self, address, scheme, user="", password="", log_path=None,
                 nonce_uses=0, stale=False, rechallenge_puts=False,
                 refuse_expect=False, close_after=None, receive_buffer=None):
        if scheme not in SCHEMES:
            raise ValueError("scheme must be one of " + ", ".join(SCHEMES))
        self.receive_buffer = receive_buffer  # read as the socket is bound
        super().__init__(address, ProxyHandler)
        self.scheme = scheme
        self.user = user
        self.password = password
        self.nonce_uses = nonce_uses
        self.stale = stale
        self.rechallenge_puts = rechallenge_puts
        self.refuse_expect = refuse_expect
        self.close_after = close_after
        self.put_taken = False
        # Nonce -> the requests it has taken.
        self.nonces = {}
        self.lock = threading.Lock()
        self.log_file = open(log_path, "a", encoding="utf-8") if log_path else None

    def note(self, entry):
        if self.log_file is None:
            return
        with self.lock:
            self.log_file.write(json.dumps(entry) + "\n")
            self.log_file.flush()

    def server_bind(self):
        # Accepted connections take the listening socket's buffer size.
        if self.receive_buffer:
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF,
                                   self.receive_buffer)
        super().server_bind()

    def new_nonce(self):
        nonce = secrets.token_hex(16)
        with self.lock:
            self.nonces[nonce] = 0
        return nonce

    def challenge(self, spent=False):
        if self.scheme == "basic":
            return 'Basic realm="%s"' % REALM
        return ('Digest realm="%s", qop="auth", algorithm=MD5, nonce="%s", '
                'opaque="%s"%s' % (REALM, self.new_nonce(), secrets.token_hex(8),
                                   ", stale=true" if spent and self.stale else ""))

    def check(self, method, value):
        """"ok", "missing", "wrong" or "spent" (a right answer to a nonce that
        takes no more requests) for a Proxy-Authorization value."""
        if self.scheme == "none":
            return "ok"
        if not value:
            return "missing"
        if self.scheme == "basic":
            scheme, _, token = value.strip().partition(" ")
            try:
                given = base64.b64decode(token, validate=True).decode("utf-8")
            except ValueError:
                return "wrong"
            expected = self.user + ":" + self.password
            return "ok" if scheme.lower() == "basic" and secrets.compare_digest(
                given, expected) else "wrong"
        p = parse_digest(value)
        if p is None or p.get("username") != self.user \
                or p.get("realm") != REALM \
                or p.get("algorithm", "MD5").upper() != "MD5":
            return "wrong"
        with self.lock:
            known = p.get("nonce") in self.nonces
        if not known or "uri" not in p or "response" not in p:
            return "wrong"
        ha1 = _md5("%s:%s:%s" % (self.user, REALM, self.password))
        ha2 = _md5("%s:%s" % (method, p["uri"]))
        if p.get("qop") == "auth":
            if "nc" not in p or "cnonce" not in p:
                return "wrong"
            expected = _md5(":".join((ha1, p["nonce"], p["nc"], p["cnonce"],
                                      "auth", ha2)))
        elif "qop" in p:
            return "wrong"
        else:
            expected = _md5("%s:%s:%s" % (ha1, p["nonce"], ha2))
        if not secrets.compare_digest(expected, p["response"]):
            return "wrong"
        with self.lock:
            uses = self.nonces[p["nonce"]]
            self.nonces[p["nonce"]] = uses + 1
        if self.nonce_uses and uses >= self.nonce_uses:
            return "spent"
        if self.rechallenge_puts and method == "PUT":
            with self.lock:
                if self.put_taken:
                    return "spent"
                self.put_taken = True
        return "ok"


class ProxyHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Unbuffered: what follows a CONNECT head belongs to the tunnel.
    rbufsize = 0
    timeout = 120

    def log_message(self, fmt, *args):
        pass

    def handle_expect_100(self):
        # "100 Continue" is sent only once the password is known to be right.
        return True

    def handle_one_request(self):
        super().handle_one_request()
        if self.server.close_after is None or self.close_connection:
            return
        # The connection looks kept; what the client sends on it now is
        # never read, and the close comes unannounced.
        time.sleep(self.server.close_after / 1000.0)
        self.close_connection = True
        self.server.note({"closed": True, "unread": self._unread()})

    def _unread(self):
        try:
            raw = fcntl.ioctl(self.connection.fileno(), termios.FIONREAD,
                              b"\0\0\0\0")
        except OSError:
            return 0
        return struct.unpack("i", raw)[0]

    def setup(self):
        super().setup()
        self.upstream = None
        self.upstream_address = None

    def finish(self):
        self._close_upstream()
        super().finish()

    def do_CONNECT(self):
        entry = {"method": "CONNECT", "target": self.path}
        if not self._authorised(entry):
            return
        host, _, port = self.path.rpartition(":")
        try:
            far = socket.create_connection((host.strip("[]"), int(port)), 30)
        except (OSError, ValueError):
            entry["status"] = 502
            self.server.note(entry)
            self._reply(502)
            return
        entry["status"] = 200
        self.server.note(entry)
        self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        self.wfile.flush()
        self.close_connection = True
        self._relay(self.connection, far)

    def do_GET(self):
        self._forward()

    do_POST = do_PUT = do_HEAD = do_DELETE = do_OPTIONS = do_GET

    # --- plumbing ----------------------------------------------------------

    def _reply(self, status, extra=(), body=b""):
        self.send_response(status)
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        if self.close_connection:
            self.send_header("Connection", "close")
        self.end_headers()
        if body and self.command != "HEAD":
            self.wfile.write(body)
        self.wfile.flush()

    def _authorised(self, entry):
        if self.server.refuse_expect and "Expect" in self.headers:
            # A client that expects "100 Continue" sends no body: the
            # connection ends with the answer.
            entry["expect"] = self.headers["Expect"]
            entry["status"] = 417
            self.close_connection = True
            self._reply(417)
            self.server.note(entry)
            return False
        verdict = self.server.check(self.command,
                                    self.headers.get("Proxy-Authorization"))
        entry["auth"] = verdict
        if verdict == "ok":
            return True
        entry["status"] = 407
        self._reply(407, [("Proxy-Authenticate",
                           self.server.challenge(verdict == "spent"))])
        entry["drained"] = self._discard_body()
        self.server.note(entry)
        return False

    def _body_length(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            return None
        return int(self.headers.get("Content-Length") or 0)

    def _discard_body(self):
        """Reads and drops the body of a refused request: the client, which
        may be sending it still, meets no reset before it read the refusal.
        The bytes of body read."""
        length = self._body_length()
        if length is None:
            self.close_connection = True
            return 0
        drained = 0
        self.connection.settimeout(30)
        try:
            while drained < length:
                piece = self.rfile.read(min(length - drained, _PIECE))
                if not piece:
                    self.close_connection = True
                    break
                drained += len(piece)
        except OSError:
            self.close_connection = True
        return drained

    def _close_upstream(self):
        if self.upstream is not None:
            try:
                self.upstream.close()
            except OSError:
                pass
        self.upstream = None
        self.upstream_address = None

    def _connect_upstream(self, host, port):
        if self.upstream is not None and self.upstream_address == (host, port):
            return self.upstream
        self._close_upstream()
        self.upstream = socket.create_connection((host, port), 30)
        self.upstream.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.upstream_address = (host, port)
        return self.upstream

    def _forward(self):
        entry = {"method": self.command, "target": self.path}
        url = urlsplit(self.path)
        if url.scheme != "http" or not url.hostname:
            entry["status"] = 400
            self.server.note(entry)
            self.close_connection = True
            self._reply(400)
            return
        if not self._authorised(entry):
            return
        length = self._body_length()
        if length is None:
            entry["status"] = 411
            self.server.note(entry)
            self.close_connection = True
            self._reply(411)
            return
        if self.headers.get("Expect", "").lower() == "100-continue":
            self.wfile.write(b"HTTP/1.1 100 Continue\r\n\r\n")
            self.wfile.flush()
        target = (url.path or "/") + ("?" + url.query if url.query else "")
        head = ["%s %s HTTP/1.1" % (self.command, target)]
        for name, value in self.headers.items():
            if name.lower() not in HOP_BY_HOP and name.lower() != "content-length":
                head.append("%s: %s" % (name, value))
        head.append("Content-Length: %d" % length)
        head.append("Via: 1.1 vornproxy")
        try:
            far = self._connect_upstream(url.hostname, url.port or 80)
            far.sendall(("\r\n".join(head) + "\r\n\r\n").encode("latin-1"))
            left = length
            while left > 0:
                piece = self.rfile.read(min(left, _PIECE))
                if not piece:
                    raise ConnectionError("the client went away")
                far.sendall(piece)
                left -= len(piece)
            answer = HTTPResponse(far, method=self.command)
            answer.begin()
            body = answer.read()
        except (OSError, ConnectionError, ValueError) as e:
            self._close_upstream()
            entry["status"] = 502
            entry["error"] = str(e)
            self.server.note(entry)
            self.close_connection = True
            try:
                self._reply(502)
            except OSError:
                pass
            return
        if answer.will_close:
            self._close_upstream()
        entry["status"] = answer.status
        entry["body"] = length
        self.server.note(entry)
        self.send_response(answer.status, answer.reason)
        for name, value in answer.getheaders():
            if name.lower() not in HOP_BY_HOP and \
                    name.lower() not in ("content-length", "transfer-encoding"):
                self.send_header(name, value)
        self.send_header("Via", "1.1 vornproxy")
        self.send_header("Content-Length", str(len(body)))
        if self.close_connection:
            self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        self.wfile.flush()

    def _relay(self, near, far):
        """Copies bytes both ways until both sides have closed."""
        open_ends = {near: far, far: near}
        try:
            while open_ends:
                readable, _, _ = select.select(list(open_ends), [], [], 120)
                if not readable:
                    return
                for sock in readable:
                    try:
                        data = sock.recv(_PIECE)
                    except OSError:
                        data = b""
                    other = open_ends.get(sock)
                    if other is None:
                        continue
                    if data:
                        other.sendall(data)
                        continue
                    # One side is done: pass the end on, keep the other way.
                    del open_ends[sock]
                    try:
                        other.shutdown(socket.SHUT_WR)
                    except OSError:
                        pass
        except OSError:
            pass
        finally:
            far.close()
