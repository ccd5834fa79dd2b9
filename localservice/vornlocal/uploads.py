"""Chunked container uploads: PUT "/v1/printer/uploadvornchunked/{name}".

Each request body is one chunk: a 20-byte header of five little-endian
32-bit integers (chunk index, chunk count, chunk unit 4,000,000, data
length D, trailer length T), D bytes of the container from index x unit and,
in the last chunk only, T bytes of trailer: the sender's RSASSA-PSS
(SHA-256, MGF1-SHA-256, 32-byte salt) signature of the container's SHA-256
digest. Chunks arrive in order; chunk 0 starts (or restarts) the upload of
its name. After the last chunk the container is rebuilt in
uploads/{name}.vorn, its signature checked with the sender's public key,
and what was received noted in uploads/{name}.json.

Test control (see CONTROL): "upload/fail" makes a chunk fail in a chosen
way, "upload/fail/clear" forgets those rules, "upload/info" tells what was
received for a name.
"""

import functools
import hashlib
import json
import math
import os
import re
import struct
import threading

from . import crypto
from .endpoints import ServiceError, ST_BAD_REQUEST, ST_BAD_SIGNATURE, \
    ST_NOT_SIGNED_IN
from .store import ControlError

HEADER = struct.Struct("<5i")
UNIT = 4000000
NAME = re.compile(r"[A-Za-z0-9_-]+\Z")
FAULT_MODES = ("status", "answer", "nonjson", "http", "drop", "stall",
               "store_drop", "store_stall")


def expected_count(size):
    """The chunk count the client computes: the single-precision ceiling of
    size / unit (a size just above a multiple of the unit may round down)."""
    f32 = struct.unpack("<f", struct.pack("<f", float(size)))[0]
    quotient = struct.unpack("<f", struct.pack("<f", f32 / float(UNIT)))[0]
    return int(math.ceil(quotient))


class Uploads:
    def __init__(self, store):
        self.store = store
        self.dir = os.path.join(store.dir, "uploads")
        self.lock = threading.Lock()
        self.progress = {}      # name -> the upload being assembled
        self.faults = []

    def path(self, name, suffix):
        return os.path.join(self.dir, name + suffix)

    # --- faults ------------------------------------------------------------

    def add_fault(self, args):
        mode = args.get("mode", "status")
        if mode not in FAULT_MODES:
            raise ControlError("mode must be one of " + ", ".join(FAULT_MODES))
        chunk = args.get("chunk")
        if chunk is not None and not isinstance(chunk, int):
            raise ControlError("chunk must be an integer")
        fault = {"chunk": chunk, "mode": mode,
                 "status": int(args.get("status", 500 if mode == "http" else 7)),
                 "error": args.get("error"),
                 "answer": args.get("answer", {}),
                 "seconds": float(args.get("seconds", 600)),
                 "times": int(args.get("times", 1))}
        with self.lock:
            self.faults.append(fault)

    def take_fault(self, index):
        with self.lock:
            for f in self.faults:
                if f["chunk"] is None or f["chunk"] == index:
                    f["times"] -= 1
                    if f["times"] <= 0:
                        self.faults.remove(f)
                    return dict(f)
        return None

    # --- the call ----------------------------------------------------------

    def put_chunk(self, service, call, match):
        name = match.group(1)
        if not NAME.match(name):
            raise ServiceError(ST_BAD_REQUEST, "Nom de contenu invalide.")
        sid, session = service._session(call)
        if not session["authenticated"]:
            raise ServiceError(ST_NOT_SIGNED_IN, "Authentification requise.")
        body = call.body
        if len(body) < HEADER.size:
            raise ServiceError(ST_BAD_REQUEST, "Morceau sans en-tête.")
        index, count, unit, data_len, trailer_len = HEADER.unpack_from(body)
        call.log["chunk"] = index
        fault = self.take_fault(index)
        if fault is not None and fault["mode"] in ("store_drop", "store_stall"):
            # The chunk is taken as usual; its answer is lost on the way, or
            # held back for "seconds" first.
            answer = self._store(session, name, index, count, unit, data_len,
                                 trailer_len, body)
            call.log["fault"] = fault["mode"]
            call.log["status"] = answer["status"]
            if fault["mode"] == "store_stall":
                call.http.server.stopping.wait(fault["seconds"])
            call.http.close_connection = True
            return 0
        if fault is not None:
            reply = self._fault(service, call, fault)
            if reply is not None:
                return reply
        return self._store(session, name, index, count, unit, data_len,
                           trailer_len, body)

    def _store(self, session, name, index, count, unit, data_len, trailer_len,
               body):
        self._check_header(index, count, unit, data_len, trailer_len, len(body))
        login = session["login"]
        with self.lock:
            current = self.progress.get(name)
            if index == 0:
                owner = self._owner(name)
                if owner is not None and owner != login:
                    raise ServiceError(ST_BAD_REQUEST,
                                       "Ce contenu appartient à un autre compte.")
                current = {"login": login, "count": count,
                           "trailer": trailer_len, "next": 0}
                self.progress[name] = current
            if (current is None or current["next"] != index
                    or current["count"] != count
                    or current["trailer"] != trailer_len
                    or current["login"] != login):
                raise ServiceError(ST_BAD_REQUEST, "Morceau inattendu.")
            os.makedirs(self.dir, exist_ok=True)
            part = self.path(name, ".part")
            with open(part, "wb" if index == 0 else "r+b") as f:
                f.seek(index * UNIT)
                f.write(body[HEADER.size:HEADER.size + data_len])
                f.truncate()
            current["next"] = index + 1
            if index == count - 1:
                del self.progress[name]
                size = (count - 1) * UNIT + data_len
                self._finish(name, login, size, count,
                             body[HEADER.size + data_len:])
        return {"status": 0}

    def _fault(self, service, call, fault):
        mode = fault["mode"]
        if mode == "status":
            answer = {"status": fault["status"]}
            if fault["error"] is not None:
                answer["error"] = fault["error"]
            return answer
        if mode == "answer":
            return dict(fault["answer"])
        call.log["fault"] = mode
        http = call.http
        if mode == "nonjson":
            return http._send(200, b"<html>Service indisponible</html>",
                              "text/html")
        if mode == "http":
            return http._send(fault["status"], b"")
        if mode == "stall":
            http.server.stopping.wait(fault["seconds"])
        # "drop", or the end of a stall: the connection closes unanswered.
        http.close_connection = True
        return 0

    @staticmethod
    def _check_header(index, count, unit, data_len, trailer_len, body_len):
        last = index == count - 1
        if unit != UNIT or count < 1 or not 0 <= index < count \
                or trailer_len < 0 or data_len < 0 \
                or (not last and data_len != UNIT) or (last and data_len == 0):
            raise ServiceError(ST_BAD_REQUEST, "En-tête de morceau invalide.")
        if last and expected_count((count - 1) * UNIT + data_len) != count:
            raise ServiceError(ST_BAD_REQUEST,
                               "Nombre de morceaux incohérent.")
        if body_len != HEADER.size + data_len + (trailer_len if last else 0):
            raise ServiceError(ST_BAD_REQUEST,
                               "Longueur de morceau incohérente.")

    def _owner(self, name):
        try:
            with open(self.path(name, ".json"), encoding="utf-8") as f:
                return json.load(f).get("login")
        except (OSError, ValueError):
            return None

    def _finish(self, name, login, size, count, signature):
        part = self.path(name, ".part")
        digest = hashlib.sha256()
        with open(part, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        acc = self.store.account(login)
        pub = crypto.load_public_der(crypto.unb64(acc["public_key"]))
        if os.path.getsize(part) != size \
                or not crypto.pss_verify(pub, signature, digest.digest()):
            os.remove(part)
            raise ServiceError(ST_BAD_SIGNATURE,
                               "Signature du document non valide.")
        os.replace(part, self.path(name, ".vorn"))
        info = {"login": login, "size": size, "chunks": count,
                "sha256": digest.hexdigest(),
                "signature": crypto.b64(signature)}
        with open(self.path(name, ".json"), "w", encoding="utf-8") as f:
            json.dump(info, f)

    def info(self, name):
        if not isinstance(name, str) or not NAME.match(name):
            raise ControlError("bad name")
        with self.lock:
            current = self.progress.get(name)
            answer = {"complete": os.path.exists(self.path(name, ".vorn")),
                      "path": self.path(name, ".vorn"),
                      "next_chunk": current["next"] if current else None}
        stored = self._owner(name) is not None
        if stored and answer["complete"]:
            with open(self.path(name, ".json"), encoding="utf-8") as f:
                answer.update(json.load(f))
        return answer


def route(service):
    """The route handler; it reads the raw body, not a form."""
    service.chunk_uploads = Uploads(service.store)
    handler = functools.partial(Uploads.put_chunk, service.chunk_uploads,
                                service)
    handler.raw_body = True
    return handler


def _ctl_fail(srv, args):
    srv.service.chunk_uploads.add_fault(args)
    return {}


def _ctl_fail_clear(srv, args):
    with srv.service.chunk_uploads.lock:
        srv.service.chunk_uploads.faults = []
    return {}


def _ctl_info(srv, args):
    return {"upload": srv.service.chunk_uploads.info(args.get("content"))}


CONTROL = {
    "upload/fail": _ctl_fail,
    "upload/fail/clear": _ctl_fail_clear,
    "upload/info": _ctl_info,
}
