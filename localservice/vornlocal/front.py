"""A front for the tests: what a load balancer or a reverse proxy is to the
service. The client calls the front as it would call the service; each
request is forwarded whole to the service on a connection of its own, and
the service's answer is passed back, unless a rule says otherwise for the
request's path:

- "drop": the service's whole answer is read, then the client's connection
  is closed without a byte of it (the service acted; its answer was lost on
  the way back);
- "hold": the service's whole answer is read and kept, and the client's
  connection is held without a byte of answer for "seconds" (default 600),
  then closed; unless the test releases the path first: the service's
  answer then goes back as the service gave it, at the moment the test
  chose;
- "replace": the service's whole answer is read, and the client gets
  another one instead, as from a gateway or a captive portal: HTTP "status"
  (default 200) with "body" (default a sign-in page in HTML) of type
  "content_type" (default text/html);
- "tamper": the service's answer is passed back with its text changed (a
  space after its opening brace): the same JSON, but the service's signature
  no longer verifies over it;
- "restatus": the service's answer is passed back whole under HTTP
  "status", as a rate limiter, a firewall or a gateway's error mapping
  does: the service's own signed words under a status it never gave;
- "cut": the request goes no further (the service never sees it), and the
  client's connection is closed without a byte of answer, as a proxy that
  closes does;
- "replay": the request goes no further, and the client gets, whole, the
  latest answer the front passed back to a request whose path starts with
  "from": the service's own signed words, given to a request they do not
  answer, as a party that reads the exchanges could give them. The rule is
  refused while no such answer has passed.

A rule hits "times" requests (0: every one). Rules are set while the front
runs, through its own control interface (loopback clients only):

    POST /_front/rule   {"path", "mode": "drop" | "hold" | "replace" | "tamper" | "restatus"
                                 | "cut" | "replay",
                         "times"?, "seconds"?, "status"?, "body"?, "content_type"?, "from"?}
    POST /_front/release {"path"}                 (answers held for paths that start
                                                  so go back; later ones too, until clear)
    POST /_front/clear  {}                        (every rule and release goes)
    POST /_front/log    {}                        -> {"requests": [...]}

Each log entry: "method", "path", "rule" (the mode applied, or null),
"service_status" (the HTTP status the service gave) and "status" (the
"status" member of its JSON answer, when there is one).
"""

import http.client
import json
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

MODES = ("drop", "hold", "replace", "tamper", "restatus", "cut", "replay")

# What a captive portal answers in the service's place.
PORTAL_PAGE = ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
               "<title>Wi-Fi invit\u00e9s</title></head>\n<body><h1>Connexion au "
               "r\u00e9seau</h1><p>Acceptez les conditions d'utilisation pour "
               "continuer.</p></body></html>\n")

# Headers of one hop, which are not passed on.
HOP_BY_HOP = {"connection", "keep-alive", "proxy-connection", "te",
              "trailer", "upgrade", "transfer-encoding"}


class Front(ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False

    def __init__(self, address, service_url):
        super().__init__(address, FrontHandler)
        target = urlsplit(service_url)
        if target.scheme != "http" or not target.hostname:
            raise ValueError("the service address must be http://host:port")
        self.service = (target.hostname, target.port or 80)
        self.lock = threading.Lock()
        self.rules = []
        self.released = []
        self.entries = []
        # The latest answer passed back for each path: (status, headers,
        # body), for "replay".
        self.passed = {}

    def rule_for(self, path):
        """The rule that takes this request, counted, or None."""
        with self.lock:
            for rule in self.rules:
                if path.startswith(rule["path"]) and rule["left"] != 0:
                    if rule["left"] > 0:
                        rule["left"] -= 1
                    return dict(rule)
        return None

    def is_released(self, path):
        with self.lock:
            return any(path.startswith(p) for p in self.released)

    def note(self, entry):
        with self.lock:
            self.entries.append(entry)

    def keep_passed(self, path, answer):
        with self.lock:
            self.passed[path] = answer

    def latest_passed(self, prefix):
        """The latest answer passed back to a path that starts with prefix,
        or None."""
        with self.lock:
            found = [a for p, a in self.passed.items() if p.startswith(prefix)]
        return max(found, key=lambda a: a[0]) if found else None


class FrontHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        self._handle()

    def do_POST(self):
        self._handle()

    def do_PUT(self):
        self._handle()

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _answer(self, status, body, headers=(), close=False):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        if close:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def _handle(self):
        body = self._body()
        path = urlsplit(self.path).path
        if path.startswith("/_front/"):
            self._control(path[len("/_front/"):], body)
            return
        rule = self.server.rule_for(path)
        if rule and rule["mode"] in ("cut", "replay"):
            self._unforwarded(path, rule)
            return
        far = http.client.HTTPConnection(*self.server.service, timeout=600)
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in HOP_BY_HOP}
        try:
            far.request(self.command, self.path, body=body, headers=headers)
            answer = far.getresponse()
            payload = answer.read()
            service_status = answer.status
            answer_headers = [(k, v) for k, v in answer.getheaders()
                              if k.lower() not in HOP_BY_HOP
                              and k.lower() != "content-length"]
        except (OSError, http.client.HTTPException):
            # The service hung up unanswered: so does the front.
            self.server.note({"method": self.command, "path": path,
                              "rule": rule["mode"] if rule else None,
                              "service_status": None, "status": None})
            self.close_connection = True
            return
        finally:
            far.close()
        try:
            status = json.loads(payload.decode("utf-8")).get("status")
        except (ValueError, AttributeError, UnicodeDecodeError):
            status = None
        self.server.note({"method": self.command, "path": path,
                          "rule": rule["mode"] if rule else None,
                          "service_status": service_status,
                          "status": status})
        if rule and rule["mode"] == "replace":
            self._answer(rule["status"], rule["body"],
                         [("Content-Type", rule["content_type"])])
            return
        if rule and rule["mode"] == "tamper":
            self._answer(service_status, tampered(payload), answer_headers)
            return
        if rule and rule["mode"] == "restatus":
            self._answer(rule["status"], payload, answer_headers)
            return
        if rule and rule["mode"] == "hold":
            deadline = time.monotonic() + rule["seconds"]
            while time.monotonic() < deadline:
                if self.server.is_released(path):
                    self._answer(service_status, payload, answer_headers)
                    return
                time.sleep(0.05)
        if rule:
            self.close_connection = True
            return
        self.server.keep_passed(path, (time.monotonic(), service_status,
                                       answer_headers, payload))
        self._answer(service_status, payload, answer_headers)

    def _unforwarded(self, path, rule):
        """A request that goes no further than the front."""
        if rule["mode"] == "cut":
            self.server.note({"method": self.command, "path": path,
                              "rule": "cut", "service_status": None,
                              "status": None})
            self.close_connection = True
            return
        _, status, headers, payload = rule["answer"]
        try:
            answered = json.loads(payload.decode("utf-8")).get("status")
        except (ValueError, AttributeError, UnicodeDecodeError):
            answered = None
        self.server.note({"method": self.command, "path": path,
                          "rule": "replay", "service_status": None,
                          "status": answered})
        self._answer(status, payload, headers)

    def _control(self, name, body):
        if self.client_address[0] not in ("127.0.0.1", "::1"):
            self._answer(403, b"", close=True)
            return
        try:
            args = json.loads(body.decode("utf-8") or "{}")
        except ValueError:
            args = None
        if not isinstance(args, dict):
            self._answer(400, b'{"ok": false, "error": "not a JSON object"}')
            return
        result = {"ok": True}
        if name == "rule":
            rule = make_rule(args)
            if rule is None:
                self._answer(400, b'{"ok": false, "error": "path, and mode: '
                                  b'drop, hold, replace, tamper, restatus, '
                                  b'cut or replay (with from)"}')
                return
            if rule["mode"] == "replay":
                rule["answer"] = self.server.latest_passed(rule["from"])
                if rule["answer"] is None:
                    self._answer(400, b'{"ok": false, "error": "no answer '
                                      b'passed yet for from"}')
                    return
            with self.server.lock:
                self.server.rules.append(rule)
        elif name == "release":
            if not isinstance(args.get("path"), str):
                self._answer(400, b'{"ok": false, "error": "path"}')
                return
            with self.server.lock:
                self.server.released.append(args["path"])
        elif name == "clear":
            with self.server.lock:
                self.server.rules = []
                self.server.released = []
        elif name == "log":
            with self.server.lock:
                result["requests"] = list(self.server.entries)
        else:
            self._answer(404, b"", close=True)
            return
        self._answer(200, json.dumps(result).encode("utf-8"),
                     [("Content-Type", "application/json")])


def make_rule(args):
    """The rule that a control request describes, or None when it is not one."""
    mode = args.get("mode")
    if mode not in MODES or not isinstance(args.get("path"), str):
        return None
    body = args.get("body", PORTAL_PAGE)
    content_type = args.get("content_type", "text/html; charset=utf-8")
    try:
        status = int(args.get("status", 200))
        left = int(args.get("times", 0)) or -1
        seconds = float(args.get("seconds", 600))
    except (TypeError, ValueError):
        return None
    if not isinstance(body, str) or not isinstance(content_type, str) \
            or not 100 <= status <= 599:
        return None
    source = args.get("from")
    if (mode == "replay") != isinstance(source, str) or source == "":
        return None
    return {"path": args["path"], "mode": mode, "left": left,
            "seconds": seconds, "status": status,
            "body": body.encode("utf-8"), "content_type": content_type,
            "from": source}


def tampered(payload):
    """The answer with a space after its opening brace: the same JSON, and a
    text over which the service's signature no longer verifies."""
    start = payload.find(b"{")
    if start < 0:
        return b" " + payload
    return payload[:start + 1] + b" " + payload[start + 1:]
