"""How the file of an offered update is served ("/downloads/{name}"), for
tests of the client's download: in pieces with pauses (progress), stalling
after part of it, a byte at a time, or redirected elsewhere. Without a rule for the name the
file is served whole (server.py).

Control "update/serve": {"name", "mode", ...}:
- "pieces": the file in "count" pieces (default 4), "pause" seconds (default
  0.3) after each, with its length announced unless "length" is false;
- "stall": the first "bytes" bytes (default half the file), then nothing for
  "seconds" (default 30), then the connection closes;
- "trickle": the head with the whole length announced, then the file one
  byte every "interval" seconds (default 0.1), until it is sent or the
  client goes;
- "redirect": HTTP "status" (default 302) to "location";
- "flood": "size" bytes made up on the fly (at most 64 GiB, no file needed),
  announcing "length" as the Content-Length when given, and "head_length"
  in the answer to HEAD only; without a length the connection closes after
  the body. Sending stops when the client goes.
{"name"} alone removes the rule; "update/serve/clear" removes them all.
"""

import os
import re
import threading

from .store import ControlError

_lock = threading.Lock()
_rules = {}

NAME = re.compile(r"[A-Za-z0-9._-]+\Z")


def serve(handler, name):
    """Serves the download by its rule; None when the name has none."""
    with _lock:
        rule = _rules.get(name)
    if rule is None:
        return None
    srv = handler.server
    if rule["mode"] == "redirect":
        handler.send_response(int(rule.get("status", 302)))
        handler.send_header("Location", rule["location"])
        handler.send_header("Content-Length", "0")
        handler.end_headers()
        return int(rule.get("status", 302))
    if rule["mode"] == "flood":
        return _flood(handler, rule)
    try:
        with open(os.path.join(srv.downloads, name), "rb") as f:
            data = f.read()
    except OSError:
        return handler._send(404, b"")
    handler.send_response(200)
    handler.send_header("Content-Type", "application/octet-stream")
    if rule.get("length", True):
        handler.send_header("Content-Length", str(len(data)))
    else:
        handler.close_connection = True
    handler.end_headers()
    if handler.command == "HEAD":
        return 200
    try:
        if rule["mode"] == "stall":
            handler.wfile.write(data[:int(rule.get("bytes", len(data) // 2))])
            handler.wfile.flush()
            srv.stopping.wait(float(rule.get("seconds", 30)))
            handler.close_connection = True
            return 200
        if rule["mode"] == "trickle":
            interval = float(rule.get("interval", 0.1))
            for start in range(len(data)):
                handler.wfile.write(data[start:start + 1])
                handler.wfile.flush()
                if srv.stopping.wait(interval):
                    break
            handler.close_connection = True
            return 200
        count = max(1, int(rule.get("count", 4)))
        size = -(-len(data) // count)
        for start in range(0, len(data), size or 1):
            handler.wfile.write(data[start:start + size])
            handler.wfile.flush()
            if srv.stopping.wait(float(rule.get("pause", 0.3))):
                break
    except (BrokenPipeError, ConnectionResetError):
        handler.close_connection = True
    return 200


MAX_FLOOD = 64 << 30
_BLOCK = bytes(range(256)) * 4096  # 1 MiB


def _flood(handler, rule):
    size = min(int(rule.get("size", 0)), MAX_FLOOD)
    length = rule.get("length")
    if handler.command == "HEAD" and rule.get("head_length") is not None:
        length = rule["head_length"]
    handler.send_response(200)
    handler.send_header("Content-Type", "application/octet-stream")
    if length is not None:
        handler.send_header("Content-Length", str(int(length)))
    else:
        handler.close_connection = True
    handler.end_headers()
    if handler.command == "HEAD":
        return 200
    handler.close_connection = True
    sent = 0
    try:
        while sent < size and not handler.server.stopping.is_set():
            block = _BLOCK[:min(len(_BLOCK), size - sent)]
            handler.wfile.write(block)
            sent += len(block)
        handler.wfile.flush()
    except (BrokenPipeError, ConnectionResetError):
        pass
    return 200


def _ctl_serve(srv, args):
    name = args.get("name")
    if not isinstance(name, str) or not NAME.match(name):
        raise ControlError("bad name")
    mode = args.get("mode")
    with _lock:
        if mode is None:
            _rules.pop(name, None)
            return {}
        if mode not in ("pieces", "stall", "trickle", "redirect", "flood"):
            raise ControlError("mode must be pieces, stall, trickle, redirect or flood")
        if mode == "trickle" and not (isinstance(args.get("interval", 0.1), (int, float))
                                      and 0 < args.get("interval", 0.1) <= 60):
            raise ControlError("a trickle needs an interval of at most 60 seconds")
        if mode == "flood" and not (isinstance(args.get("size"), (int, float))
                                    and 0 <= args["size"] <= MAX_FLOOD):
            raise ControlError("a flood needs a size of at most 64 GiB")
        if mode == "redirect" and not isinstance(args.get("location"), str):
            raise ControlError("a redirection needs a location")
        _rules[name] = dict(args)
    return {}


def _ctl_serve_clear(srv, args):
    with _lock:
        _rules.clear()
    return {}


CONTROL = {
    "update/serve": _ctl_serve,
    "update/serve/clear": _ctl_serve_clear,
}
