"""Transfers: content names reserved with type 1 ("/printer/reservedocument",
declarations.py) are uploaded in requests of one to twenty 4,000,000-byte
units and declared with their own index.

Upload (PUT "/v1/printer/uploadvornchunked/{name}" of a transfer): the same
20-byte header as every chunked upload (index, count, 4000000, data length
D, trailer length T), but D may span several units: a request that is not
the last carries a whole number of units (1 to 20); the last one carries the
rest of the container (more than count - index - 1 units, at most 20) and
the signature. The count is the exact ceiling of size / 4000000. The next
request starts at index + D / 4000000. The log entry of each request notes
"chunk" and "units". The container is rebuilt and its signature checked as
for a printed document (uploads.py), with the same fault rules.

Declaration ("/v1/printer/updatedocument" of a transfer): besides the checks
of every declaration, "version" is "1.0", "index" must parse and "files_infos"
name exactly its file records with 64 hexadecimal hash characters; when the
container was uploaded, its header must name the content and the records
must follow the header without gap up to the container's end.
"archive_index" (compact) parses alike; "archive_files_infos" comes with it
unless the archive has no file, and the transfer's one file record is then
the archive, named after the title (archive_name). "hmac" is 32 bytes.
Anything else: status 2.
"""

import base64
import binascii
import json
import os
import re
import struct

from . import declarations
from .endpoints import ServiceError, ST_BAD_REQUEST, ST_NOT_SIGNED_IN
from .uploads import HEADER, UNIT

MAX_UNITS = 20
HASH = re.compile(r"[0-9a-f]{64}\Z")


def _transfer(service, name):
    try:
        doc = declarations.load_document(service.store, name)
    except ServiceError:
        return None
    return doc if doc and doc.get("type") == 1 else None


# --- upload ----------------------------------------------------------------

def _put_chunk(service, call, match):
    name = match.group(1)
    up = service.chunk_uploads
    doc = _transfer(service, name)
    if doc is None:
        return up.put_chunk(service, call, match)
    sid, session = service._session(call)
    if not session["authenticated"]:
        raise ServiceError(ST_NOT_SIGNED_IN, "Authentification requise.")
    body = call.body
    if len(body) < HEADER.size:
        raise ServiceError(ST_BAD_REQUEST, "Morceau sans en-tête.")
    index, count, unit, data_len, trailer_len = HEADER.unpack_from(body)
    call.log["chunk"] = index
    fault = up.take_fault(index)
    if fault is not None:
        reply = up._fault(service, call, fault)
        if reply is not None:
            return reply
    login = session["login"]
    if doc["owner"] != login:
        raise ServiceError(ST_BAD_REQUEST, "Ce contenu appartient à un autre compte.")
    if unit != UNIT or count < 1 or not 0 <= index < count or trailer_len < 0 \
            or data_len <= 0:
        raise ServiceError(ST_BAD_REQUEST, "En-tête de morceau invalide.")
    left = count - index
    last = data_len > (left - 1) * UNIT
    units = -(-data_len // UNIT)
    if units > MAX_UNITS or data_len > left * UNIT \
            or (not last and data_len % UNIT != 0):
        raise ServiceError(ST_BAD_REQUEST, "En-tête de morceau invalide.")
    call.log["units"] = units
    if len(body) != HEADER.size + data_len + (trailer_len if last else 0):
        raise ServiceError(ST_BAD_REQUEST, "Longueur de morceau incohérente.")
    with up.lock:
        current = up.progress.get(name)
        if index == 0:
            current = {"login": login, "count": count, "trailer": trailer_len,
                       "next": 0}
            up.progress[name] = current
        if (current is None or current["next"] != index
                or current["count"] != count
                or current["trailer"] != trailer_len
                or current["login"] != login):
            raise ServiceError(ST_BAD_REQUEST, "Morceau inattendu.")
        os.makedirs(up.dir, exist_ok=True)
        part = up.path(name, ".part")
        with open(part, "wb" if index == 0 else "r+b") as f:
            f.seek(index * UNIT)
            f.write(body[HEADER.size:HEADER.size + data_len])
            f.truncate()
        current["next"] = index + units
        if last:
            del up.progress[name]
            up._finish(name, login, index * UNIT + data_len, count,
                       body[HEADER.size + data_len:])
    return {"status": 0}


def _upload_route(service):
    def handler(call, match):
        return _put_chunk(service, call, match)
    handler.raw_body = True
    return handler


# --- index -----------------------------------------------------------------

class _Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise ValueError("short index")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i64(self):
        return struct.unpack("<q", self.take(8))[0]


def parse_index(data, iv_len, compact):
    """The file records of a serialised index: (position, path, size,
    offset, iv) each; offset and iv are None in the compact form."""
    r = _Reader(data)
    if r.u8() != 0xFF or r.u32() != 2:
        raise ValueError("bad prefix")
    wide = r.u8()
    if wide not in (0, 1):
        raise ValueError("bad wide flag")
    files = []

    def size():
        return r.i64() if wide else r.u32()

    def name():
        text = r.take(r.u32()).decode("utf-8")
        if text in ("", ".", "..") or "/" in text or "\\" in text:
            raise ValueError("bad name")
        return text

    def node(prefix, compact_here, kind):
        if kind == 1:
            folder = prefix + name() + "/"
            for _ in range(r.u32()):
                child = r.u8()
                node(folder, compact_here if child == 0 else False, child)
        elif kind == 0:
            position = r.pos
            path = prefix + name()
            length = size()
            if compact_here:
                files.append((position, path, length, None, None))
            else:
                offset = size()
                files.append((position, path, length, offset, r.take(iv_len)))
        else:
            raise ValueError("bad type")

    while r.pos < len(data):
        node("", compact, r.u8())
    return files


def _infos(call, name, files):
    """The hash list names every file record, in order, by its position."""
    try:
        infos = json.loads(call.param(name))
    except ValueError:
        infos = None
    if not isinstance(infos, list) or not all(
            isinstance(i, dict) and isinstance(i.get("hash"), str)
            and HASH.match(i["hash"]) for i in infos) \
            or [i.get("offset") for i in infos] != [f[0] for f in files]:
        raise ServiceError(ST_BAD_REQUEST, "Paramètre %s mal formé." % name)


def _b64(call, name):
    try:
        return base64.b64decode(call.param(name), validate=True)
    except (binascii.Error, ValueError):
        raise ServiceError(ST_BAD_REQUEST, "Paramètre %s mal formé." % name)


def archive_name(title):
    """The archive's file name a reader derives from the transfer's title:
    lower-case letters and the characters from "." to "_" are kept, but for
    those that cannot stand in a file name (/ : < > ? and the backslash);
    everything else becomes "_". A name of at most one character, or of dots
    only, is "Transfer"."""
    name = "".join(c if ("a" <= c <= "z" or "." <= c <= "_")
                   and c not in '/:<>?\\' else "_" for c in title)
    if len(name) <= 1 or set(name) == {"."}:
        name = "Transfer"
    return name + ".zip"


def container_header_length(path, contentname):
    """The header length of a transfer container naming that content."""
    with open(path, "rb") as f:
        head = f.read(1 << 16)
    r = _Reader(head)
    if r.u32() != 14 or r.u32() != 1:
        raise ValueError("not a transfer container")
    r.take(r.u32())          # server address
    r.take(4)                # company identifier
    r.take(r.u32())          # company
    name = r.take(r.u32()).decode("utf-8")
    r.take(r.u32())          # version
    if name != contentname:
        raise ValueError("another content")
    return r.pos


def _check_transfer(service, call, doc):
    params = call.params
    if call.param("version") != "1.0":
        raise ServiceError(ST_BAD_REQUEST, "Paramètre version mal formé.")
    try:
        files = parse_index(_b64(call, "index"), 12, False)
    except (ValueError, UnicodeDecodeError):
        raise ServiceError(ST_BAD_REQUEST, "Paramètre index mal formé.")
    if not files:
        raise ServiceError(ST_BAD_REQUEST, "Paramètre index mal formé.")
    _infos(call, "files_infos", files)
    if "archive_files_infos" in params and "archive_index" not in params:
        raise ServiceError(ST_BAD_REQUEST, "Paramètre archive_index mal formé.")
    if "archive_index" in params:
        try:
            archived = parse_index(_b64(call, "archive_index"), 0, True)
        except (ValueError, UnicodeDecodeError):
            raise ServiceError(ST_BAD_REQUEST,
                               "Paramètre archive_index mal formé.")
        # The hash list of an archive without files is left out.
        if archived or "archive_files_infos" in params:
            _infos(call, "archive_files_infos", archived)
        # The archive is the transfer's one file, named after the title.
        if [f[1] for f in files] != [archive_name(call.param("title"))]:
            raise ServiceError(ST_BAD_REQUEST,
                               "Nom d'archive sans rapport avec le titre.")
    if len(_b64(call, "hmac")) != 32:
        raise ServiceError(ST_BAD_REQUEST, "Paramètre hmac mal formé.")
    path = declarations.container_path(service.store, doc["contentname"])
    if params.get("savelocal") != "true" and os.path.exists(path):
        try:
            at = container_header_length(path, doc["contentname"])
        except (OSError, ValueError, UnicodeDecodeError):
            raise ServiceError(ST_BAD_REQUEST, "Conteneur de transfert invalide.")
        for _, _, length, offset, _ in sorted(files, key=lambda f: f[3]):
            if offset != at or length < 32:
                raise ServiceError(ST_BAD_REQUEST,
                                   "Index sans rapport avec le contenu reçu.")
            at += length
        if at != os.path.getsize(path):
            raise ServiceError(ST_BAD_REQUEST,
                               "Index sans rapport avec le contenu reçu.")


def _update(service, call, match):
    doc = _transfer(service, call.params.get("contentname", ""))
    if doc is not None:
        sid, session = service._session(call)
        if doc["owner"] == session.get("login"):
            try:
                _check_transfer(service, call, doc)
            except ServiceError:
                # The request is checked (and its nonce used) all the same.
                service._signed_in(call)
                raise
    return declarations.update_document(service, call, match)


def routes(service):
    """Tried before the routes of printed documents, which they fall back to."""
    return [
        ("PUT", r"/printer/uploadvornchunked/([^/]*)", _upload_route(service), True),
        ("POST", r"/printer/updatedocument",
         lambda call, match: _update(service, call, match), True),
    ]
