"""HTTP front of the local service: routing, the request log, injected
failures and the loopback-only test-control interface."""

import base64
import ipaddress
import json
import os
import re
import socket
import ssl
import struct
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

from . import crypto, declarations, directory, hostile, uploads
from . import crypto, declarations, documents, hostile, uploads
from . import profiles, updates
from .authorities import ctl_authorities
from .endpoints import Call, Service, ServiceError
from .protocol import encode_answer, parse_form, signed_answer
from .recipientkeys import control_recipient, control_recipient_keys
from .store import ControlError, public_view

API_PREFIX = "/v1"
CONTROL_PREFIX = "/_control/"
DOWNLOADS_PREFIX = "/downloads/"


class RequestLog:
    """Every request with its times, and whether a serialised one (a nonce
    fetch or a signed request) was in flight at the same time as another."""

    def __init__(self):
        self.lock = threading.Lock()
        self.entries = []
        self.in_flight = set()
        self.next_id = 1

    def begin(self, method, path):
        with self.lock:
            entry = {"id": self.next_id, "method": method, "path": path,
                     "arrival": time.time(), "finish": None,
                     "signed": False, "overlapped": False, "http_status": None}
            self.next_id += 1
            self.entries.append(entry)
            return entry

    def mark_serialised(self, entry):
        with self.lock:
            entry["signed"] = True
            if self.in_flight:
                entry["overlapped"] = True
                for other in self.in_flight:
                    self.entries_by_id(other)["overlapped"] = True
            self.in_flight.add(entry["id"])

    def entries_by_id(self, ident):
        for e in reversed(self.entries):
            if e["id"] == ident:
                return e
        return {}

    def answered(self, entry):
        """The answer is on its way: from here the client may send its next
        request, which is not in flight at the same time as this one."""
        with self.lock:
            self.in_flight.discard(entry["id"])

    def end(self, entry, http_status):
        with self.lock:
            entry["finish"] = time.time()
            entry["http_status"] = http_status
            self.in_flight.discard(entry["id"])

    def snapshot(self):
        with self.lock:
            return [dict(e) for e in self.entries]

    def clear(self):
        with self.lock:
            keep = [e for e in self.entries if e["id"] in self.in_flight]
            self.entries = keep


class Failures:
    """Paths made to fail with an HTTP status, or to hang, on request."""

    def __init__(self):
        self.lock = threading.Lock()
        self.rules = []

    def add(self, rule):
        with self.lock:
            self.rules = [r for r in self.rules if r["path"] != rule["path"]]
            self.rules.append(rule)

    def clear(self, path=None):
        with self.lock:
            self.rules = [r for r in self.rules
                          if path is not None and r["path"] != path]

    def match(self, path):
        with self.lock:
            for r in self.rules:
                if path.startswith(r["path"]):
                    if r.get("skip"):
                        # Requests let through before the rule applies.
                        r["skip"] -= 1
                        return None
                    if r["times"] is not None:
                        r["times"] -= 1
                        if r["times"] <= 0:
                            self.rules.remove(r)
                    return dict(r)
        return None


class LocalService(ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False

    def __init__(self, address, store, service_key, master_key, tls=None,
                 receive_buffer=None):
        """tls: None for plain HTTP, or (certificate file, key file) to serve
        HTTPS on the same port. receive_buffer: the socket receive buffer of
        every connection (SO_RCVBUF, set before the port listens, so that the
        window offered from the first packet on is that small), or None for
        the system's."""
        self.receive_buffer = receive_buffer
        super().__init__(address, Handler)
        self.store = store
        self.service = Service(store, service_key, master_key)
        self.log = RequestLog()
        self.failures = Failures()
        # How the answers of a path are framed on the wire (see _send).
        self.framings = Failures()
        self.stopping = threading.Event()
        self.downloads = os.path.join(store.dir, "downloads")
        self.tls = None
        if tls is not None:
            self.tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            self.tls.load_cert_chain(tls[0], tls[1])
        # Accepted connections and completed TLS handshakes, so that a test
        # can tell how many the client opened.
        self.counter_lock = threading.Lock()
        self.connections = 0
        self.handshakes = 0

    def server_bind(self):
        if self.receive_buffer:
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF,
                                   self.receive_buffer)
        super().server_bind()

    def get_request(self):
        sock, address = super().get_request()
        with self.counter_lock:
            self.connections += 1
            number = self.connections
        return _Connection(sock, number), address


class _Connection:
    """An accepted socket with the number it was accepted under."""

    def __init__(self, sock, number):
        self.sock = sock
        self.number = number

    def __getattr__(self, name):
        return getattr(self.sock, name)


def _is_loopback(host):
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 120
    # An answer leaves in one write, and at once: a client that waits for it
    # on a kept-alive connection never meets a delayed acknowledgement.
    disable_nagle_algorithm = True
    framing = None

    def setup(self):
        accepted = self.request
        self.connection_number = accepted.number
        self.request = accepted.sock
        self.refused = False
        srv = self.server
        if srv.tls is not None:
            self.request.settimeout(self.timeout)
            try:
                self.request = srv.tls.wrap_socket(self.request, server_side=True)
                with srv.counter_lock:
                    srv.handshakes += 1
            except (ssl.SSLError, OSError):
                # A client that does not trust the certificate hangs up.
                self.refused = True
        super().setup()

    def handle(self):
        if self.refused:
            return
        try:
            super().handle()
        except (ssl.SSLError, ConnectionError, socket.timeout):
            self.close_connection = True

    def finish(self):
        try:
            super().finish()
        finally:
            if isinstance(self.request, ssl.SSLSocket):
                self.request.close()

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        self._dispatch()

    def do_POST(self):
        self._dispatch()

    def do_PUT(self):
        self._dispatch()

    def do_HEAD(self):
        self._dispatch()

    # --- plumbing ----------------------------------------------------------

    def _send(self, status, body=b"", content_type="application/json"):
        framing = self.framing["kind"] if self.framing else None
        if framing == "raw":
            self.close_connection = True
            self.wfile.write(self.framing["raw"].encode("latin-1"))
            return status
        if framing == "drip":
            return self._drip(status, body, content_type)
        if framing == "endless_headers":
            return self._endless_headers(status)
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if framing == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
            half = len(body) // 2
            body = b"".join(b"%x;piece=%d\r\n%s\r\n" % (len(p), i, p)
                            for i, p in enumerate((body[:half], body[half:]))
                            if p) + b"0\r\nX-Trailer: end\r\n\r\n"
        elif framing != "until_close":
            self.send_header("Content-Length", str(len(body)))
        if framing in ("close", "until_close", "hangup"):
            self.close_connection = True
        if self.close_connection and framing != "hangup":
            # Say that the connection ends here (a hang-up does not).
            self.send_header("Connection", "close")
        # Headers and body in one write (end_headers would send the headers
        # on their own).
        self._headers_buffer.append(b"\r\n")
        if self.command != "HEAD":
            self._headers_buffer.append(body)
        entry = getattr(self, "log_entry", None)
        if entry:
            self.server.log.answered(entry)
        self.flush_headers()
        return status

    def _drip(self, status, body, content_type):
        """The head at once, then the body (padded with blanks to the
        rule's "bytes") one byte every "interval" seconds, then the close;
        a client that goes away ends it."""
        body = body + b" " * max(0, self.framing["bytes"] - len(body))
        self.close_connection = True
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self._headers_buffer.append(b"\r\n")
        self.flush_headers()
        if self.command == "HEAD":
            return status
        for i in range(len(body)):
            if self.server.stopping.wait(self.framing["interval"]):
                break
            try:
                self.wfile.write(body[i:i + 1])
            except OSError:
                break
        return status

    def _endless_headers(self, status):
        """The status line, then header lines that never end, as fast as the
        client takes them, until it goes away or the service stops; the log
        entry counts the bytes sent."""
        self.close_connection = True
        entry = self.log_entry
        entry["bytes_sent"] = 0
        line = b"X-Filler-%d: " + b"a" * 100 + b"\r\n"
        pieces = (b"HTTP/1.1 %d OK\r\n" % status,)
        number = 0
        try:
            while not self.server.stopping.is_set():
                for piece in pieces:
                    # Counted before it goes: the log never shows less than
                    # the client has.
                    entry["bytes_sent"] += len(piece)
                    self.wfile.write(piece)
                pieces = [line % (number + i) for i in range(100)]
                number += 100
        except OSError:
            pass
        return status

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        slow = getattr(self, "slow_read", None)
        if slow is None or length <= 0:
            return self.rfile.read(length) if length > 0 else b""
        self.slow_read = None
        # The log entry tells how much of the body the service has read so
        # far, for a client's count of what arrived to be held against it.
        entry = getattr(self, "log_entry", None) or {}
        entry["body_received"] = 0
        pieces, left = [], length
        while left > 0 and not self.server.stopping.is_set():
            piece = self.rfile.read(min(left, slow[0]))
            if not piece:
                break
            pieces.append(piece)
            left -= len(piece)
            entry["body_received"] = length - left
            if left > 0:
                self.server.stopping.wait(slow[1])
        return b"".join(pieces)

    def _dispatch(self):
        srv = self.server
        split = urlsplit(self.path)
        path = split.path
        self.framing = None
        if path.startswith(CONTROL_PREFIX):
            self._control(path[len(CONTROL_PREFIX):], self._body())
            return
        entry = srv.log.begin(self.command, path)
        self.log_entry = entry
        entry["connection"] = self.connection_number
        entry["client_port"] = self.client_address[1]
        self.framing = srv.framings.match(path)
        if self.framing and self.framing["early"]:
            # Answered before the body is read; then the body is read whole
            # ("after": "read"), or the connection held without reading
            # ("hold", for "seconds"), or closed at once.
            entry["framing"] = "early"
            status = self._send(0)
            after = self.framing["after"]
            if after == "read":
                self._body()
            elif after == "hold":
                srv.stopping.wait(self.framing["seconds"])
            srv.log.end(entry, status)
            return
        if self.framing and self.framing["kind"] == "reset":
            # The head is read, the body is not: closing with unread bytes
            # resets the connection while the client is still sending.
            entry["framing"] = "reset"
            self.close_connection = True
            srv.log.end(entry, 0)
            return
        if self.framing and self.framing["kind"] == "abort":
            # The head is read and the connection reset at once: a client
            # that has not sent its body yet meets the reset at its first
            # byte of body.
            entry["framing"] = "abort"
            self.close_connection = True
            self.request.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                    struct.pack("ii", 1, 0))
            # The socket closes for real once its reader goes too.
            self.rfile.close()
            self.request.close()
            srv.log.end(entry, 0)
            return
        if self.framing and self.framing["kind"] == "slow_read":
            # The body read a few bytes at a time (the rule's "bytes", every
            # "interval" seconds), then the request served as usual.
            entry["framing"] = "slow_read"
            self.slow_read = (self.framing["bytes"], self.framing["interval"])
        status = 500
        try:
            status = self._serve(entry, path, split.query)
        finally:
            srv.log.end(entry, status)

    def _serve(self, entry, path, query):
        srv = self.server
        body = self._body()
        entry["body_read"] = time.time()
        headers = {k.lower(): v for k, v in self.headers.items()}
        entry["session"] = headers.get("session")
        api_path = path[len(API_PREFIX):] if path.startswith(API_PREFIX + "/") else None
        found = srv.service.route(self.command, api_path) if api_path else None
        params, bad_encoding = {}, False
        try:
            if query:
                params = dict(parse_qsl(query, keep_blank_values=True,
                                        errors="strict"))
            else:
                raw = found and getattr(found[0], "raw_body", False)
                params = parse_form(body) if found and not raw else {}
        except (ValueError, UnicodeDecodeError):
            bad_encoding = True
        if found and ("signature" in params or found[0] == srv.service.nonce):
            srv.log.mark_serialised(entry)

        rule = srv.failures.match(path)
        if rule is not None:
            if rule["delay"]:
                srv.stopping.wait(rule["delay"])
            if rule["hang"]:
                entry["hung"] = True
                srv.stopping.wait(rule["hang"])
                self.close_connection = True
                return 0
            if rule["status"] and rule["answer"] is not None:
                # A refusal in the service's own signed words, under an
                # HTTP status of its choosing.
                return self._send(rule["status"], signed_answer(
                    srv.service.key, rule["answer"]))
            if rule["status"]:
                return self._send(rule["status"], b"")
        forged = hostile.serve(self, entry, path)
        if forged is not None:
            return forged
        if path.startswith(DOWNLOADS_PREFIX) and self.command in ("GET", "HEAD"):
            return self._download(path[len(DOWNLOADS_PREFIX):])
        if found is None:
            return self._send(404, b"")
        fn, match, sign = found
        if bad_encoding:
            return self._answer(sign, {"status": 2,
                                       "error": "Requête mal encodée."})
        call = Call(self.command, api_path, headers, params)
        call.log = entry
        call.body = body
        call.http = self
        try:
            answer = fn(call, match)
        except ServiceError as e:
            answer = {"status": e.status}
            if e.text is not None:
                answer["error"] = e.text
        if isinstance(answer, int):
            return answer   # the call has answered (or dropped) on its own
        entry["status"] = answer.get("status")
        return self._answer(sign, answer)

    def _answer(self, sign, answer):
        if sign:
            body = signed_answer(self.server.service.key, answer)
        else:
            body = encode_answer(answer)
        return self._send(200, body)

    def _download(self, name):
        if not re.fullmatch(r"[A-Za-z0-9._-]+", name) or name.startswith("."):
            return self._send(404, b"")
        served = updates.serve(self, name)
        if served is not None:
            return served
        try:
            with open(os.path.join(self.server.downloads, name), "rb") as f:
                data = f.read()
        except OSError:
            return self._send(404, b"")
        return self._send(200, data, "application/octet-stream")

    # --- test control --------------------------------------------------------

    def _control(self, name, body):
        if not _is_loopback(self.client_address[0]):
            self._send(403, b"")
            return
        try:
            args = json.loads(body.decode("utf-8")) if body.strip() else {}
            if not isinstance(args, dict):
                raise ControlError("the body must be a JSON object")
            handler = CONTROL.get(name)
            if handler is None:
                self._send(404, json.dumps({"ok": False, "error":
                                            "unknown control " + name}).encode())
                return
            result = handler(self.server, args)
            result["ok"] = True
            self._send(200, json.dumps(result).encode("utf-8"))
        except (ControlError, ValueError, KeyError, TypeError) as e:
            self._send(400, json.dumps({"ok": False, "error": str(e)}).encode())


def _ctl_account(srv, args):
    if set(args) == {"login"}:
        acc = srv.store.account(args["login"])
        if acc is None:
            raise ControlError("no such account")
    else:
        acc = srv.store.put_account(args)
    return {"account": public_view(acc)}


def _ctl_totp(srv, args):
    acc = srv.store.account(args.get("login"))
    if acc is None:
        raise ControlError("no such account")
    secret = acc["totp_secret"]
    if args.get("user") is not None:
        users = [u for u in acc["shared_users"] or []
                 if u["login"] == args["user"] and "totp_secret" in u]
        if not users:
            raise ControlError("no such TOTP user")
        secret = users[0]["totp_secret"]
    return {"secret": secret, "code": crypto.totp(secret)}


def _ctl_log(srv, args):
    return {"requests": srv.log.snapshot()}


def _ctl_connections(srv, args):
    with srv.counter_lock:
        return {"connections": srv.connections, "handshakes": srv.handshakes}


def _ctl_log_clear(srv, args):
    srv.log.clear()
    return {}


def _ctl_fail(srv, args):
    path = args.get("path")
    if not isinstance(path, str) or not path.startswith("/"):
        raise ControlError("path must start with /")
    hang = args.get("hang", False)
    if hang is True:
        hang = 600
    delay = float(args.get("delay", 0))
    status = args.get("status")
    if status is None and not hang and not delay:
        status = 500
    answer = args.get("answer")
    if answer is not None and not isinstance(answer, dict):
        raise ControlError("answer must be a JSON object")
    skip = args.get("skip", 0)
    if not isinstance(skip, int) or skip < 0:
        raise ControlError("skip must be an integer >= 0")
    rule = {"path": path, "status": int(status or 0), "hang": float(hang or 0),
            "delay": delay, "times": args.get("times"), "answer": answer,
            "skip": skip}
    srv.failures.add(rule)
    return {}


def _ctl_fail_clear(srv, args):
    srv.failures.clear(args.get("path"))
    return {}


FRAMINGS = ("chunked", "close", "hangup", "until_close", "raw", "drip",
            "reset", "abort", "slow_read", "endless_headers")
EARLY_AFTER = ("close", "read", "hold")


def _ctl_framing(srv, args):
    path = args.get("path")
    if not isinstance(path, str) or not path.startswith("/"):
        raise ControlError("path must start with /")
    kind = args.get("kind")
    if kind not in FRAMINGS:
        raise ControlError("kind must be one of " + ", ".join(FRAMINGS))
    raw = args.get("raw")
    if kind == "raw" and not isinstance(raw, str):
        raise ControlError("raw needs the text to send")
    if args.get("early") and kind != "raw":
        raise ControlError("early needs kind raw")
    after = args.get("after", "close")
    if after not in EARLY_AFTER or (after != "close" and not args.get("early")):
        raise ControlError("after is one of " + ", ".join(EARLY_AFTER)
                           + ", with early")
    seconds = float(args.get("seconds", 600))
    interval = float(args.get("interval", 0.1))
    size = int(args.get("bytes", 600))
    if interval <= 0 or size < 0:
        raise ControlError("drip needs a positive interval and bytes >= 0")
    if kind == "slow_read" and size < 1:
        raise ControlError("slow_read needs bytes >= 1")
    skip = args.get("skip", 0)
    if not isinstance(skip, int) or skip < 0:
        raise ControlError("skip must be an integer >= 0")
    srv.framings.add({"path": path, "kind": kind, "raw": raw,
                      "early": bool(args.get("early", False)),
                      "after": after, "seconds": seconds,
                      "interval": interval, "bytes": size,
                      "skip": skip, "times": args.get("times")})
    return {}


def _ctl_framing_clear(srv, args):
    srv.framings.clear(args.get("path"))
    return {}


def _ctl_forgotten(srv, args):
    with srv.store.lock:
        return {"requests": list(srv.store.service["forgotten"])}


def _ctl_server(srv, args):
    with srv.store.lock:
        if "serverversion" in args:
            srv.store.service["serverversion"] = str(args["serverversion"])
        srv.store.save_service()
        return {"serverversion": srv.store.service["serverversion"]}


def _ctl_update(srv, args):
    version = args.get("version")
    update = None
    if version:
        update = {"version": version, "url": args.get("url"),
                  "text": args.get("text")}
        name = args.get("file_name")
        if name:
            if not re.fullmatch(r"[A-Za-z0-9._-]+", name) or name.startswith("."):
                raise ControlError("bad file_name")
            os.makedirs(srv.downloads, exist_ok=True)
            with open(os.path.join(srv.downloads, name), "wb") as f:
                f.write(base64.b64decode(args.get("file_b64", "")))
            if not update["url"]:
                host, port = srv.server_address[:2]
                update["url"] = "http://%s:%d%s%s" % (host, port,
                                                      DOWNLOADS_PREFIX, name)
    with srv.store.lock:
        srv.store.service["update"] = update
        srv.store.save_service()
    return {"update": update}


CONTROL = {
    "account": _ctl_account,
    "totp": _ctl_totp,
    "log": _ctl_log,
    "log/clear": _ctl_log_clear,
    "connections": _ctl_connections,
    "fail": _ctl_fail,
    "fail/clear": _ctl_fail_clear,
    "framing": _ctl_framing,
    "framing/clear": _ctl_framing_clear,
    "forgotten": _ctl_forgotten,
    "server": _ctl_server,
    "update": _ctl_update,
    **declarations.CONTROL,
    **documents.CONTROL,
    **profiles.CONTROL,
    **updates.CONTROL,
    **uploads.CONTROL,
    **directory.CONTROL,
    "recipient": control_recipient,
    "recipientkeys": control_recipient_keys,
    "forge": hostile.control_forge,
    "forge/clear": hostile.control_forge_clear,
    "authorities": ctl_authorities,
}
