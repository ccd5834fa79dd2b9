"""Answers no honest service gives, for the client's robustness tests.

A rule set through the control interface ("forge") makes the requests whose
path starts with its "path" get, instead of the service's answer, one of:

- "answer": a JSON object, signed with the service key unless "sign" is false
  (an error answer with an empty "error", an odd status, ...);
- "body": a raw text sent as it is;
- "nest": a document nested that many arrays deep inside "member" of an
  otherwise plain answer (the parser's stack, not its input, is the target);
- "users": a signed answer whose "users" is a chain of recipients that many
  levels deep, each the only child of the one before, besides the members of
  "answer" (default {"status": 0}): the readers of recipient lists are the
  target;
- "size": an answer of that many bytes, streamed out in pieces so that the
  service never holds it; "declare" (default true) sends its length first,
  false leaves it out and ends the answer by closing the connection.

The log entry of a forged request gets "forged" (the kind) and "bytes_sent".
"""

import threading

from .protocol import encode_answer, signed_answer
from .store import ControlError

_CHUNK = 64 * 1024


def _forgeries(srv):
    # Made on first use so the server needs no field of its own for it. The
    # rules match and run out like the injected failures' rules.
    from .server import Failures
    with _CREATE_LOCK:
        if not hasattr(srv, "forgeries"):
            srv.forgeries = Failures()
        return srv.forgeries


_CREATE_LOCK = threading.Lock()


def _nested(depth, member):
    head = '{"status":0,"%s":' % member
    return (head + "[" * depth + "]" * depth + "}").encode("ascii")


def _nested_users(depth):
    head = '{"username":"chain@vornfiles.test","id":1,"children":['
    return '"users":[' + head * depth + "]}" * depth + "]"


def _pieces(size):
    head = b'{"status":0,"padding":"'
    tail = b'"}'
    filler = b"a" * _CHUNK
    yield head
    left = max(0, size - len(head) - len(tail))
    while left > 0:
        piece = filler[:min(left, _CHUNK)]
        left -= len(piece)
        yield piece
    yield tail


def _stream(handler, entry, size, declare):
    handler.send_response(200)
    handler.send_header("Content-Type", "application/json")
    if declare:
        handler.send_header("Content-Length", str(size))
    else:
        handler.send_header("Connection", "close")
        handler.close_connection = True
    handler.end_headers()
    entry["bytes_sent"] = 0
    try:
        for piece in _pieces(size):
            # Counted before it goes, so a reader of the log never sees less
            # than the client has received.
            entry["bytes_sent"] += len(piece)
            handler.wfile.write(piece)
    except OSError:
        # The client hung up: exactly what a bounded reader does.
        handler.close_connection = True
    return 200


def serve(handler, entry, path):
    """Sends the forged answer for path, if a rule asks for one; returns the
    HTTP status sent, or None to let the service answer."""
    srv = handler.server
    rule = _forgeries(srv).match(path)
    if rule is None:
        return None
    entry["forged"] = rule["kind"]
    if rule["kind"] == "size":
        return _stream(handler, entry, rule["size"], rule["declare"])
    if rule["kind"] == "answer":
        if rule["sign"]:
            body = signed_answer(srv.service.key, rule["answer"])
        else:
            body = encode_answer(rule["answer"])
    elif rule["kind"] == "nest":
        body = _nested(rule["nest"], rule["member"])
    elif rule["kind"] == "users":
        body = signed_answer(srv.service.key, rule["answer"],
                             _nested_users(rule["users"]))
    else:
        body = rule["body"].encode("utf-8")
    entry["bytes_sent"] = len(body)
    return handler._send(200, body)


def control_forge(srv, args):
    path = args.get("path")
    if not isinstance(path, str) or not path.startswith("/"):
        raise ControlError("path must start with /")
    rule = {"path": path, "times": args.get("times")}
    if "users" in args:
        base = args.get("answer")
        rule.update(kind="users", users=int(args["users"]),
                    answer=dict(base) if isinstance(base, dict)
                    else {"status": 0})
    elif isinstance(args.get("answer"), dict):
        rule.update(kind="answer", answer=args["answer"],
                    sign=bool(args.get("sign", True)))
    elif isinstance(args.get("body"), str):
        rule.update(kind="body", body=args["body"])
    elif "nest" in args:
        rule.update(kind="nest", nest=int(args["nest"]),
                    member=str(args.get("member", "data")))
    elif "size" in args:
        rule.update(kind="size", size=int(args["size"]),
                    declare=bool(args.get("declare", True)))
    else:
        raise ControlError("one of answer, body, nest, users or size is needed")
    _forgeries(srv).add(rule)
    return {}


def control_forge_clear(srv, args):
    _forgeries(srv).clear(args.get("path"))
    return {}
