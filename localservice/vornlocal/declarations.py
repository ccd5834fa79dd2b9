"""Documents: the reservation of a content name and the declaration of a
sent document ("/printer/reservedocument", "/printer/updatedocument").

Each reserved document has its folder DATA/sent/<contentname>/ with
"document.json": the owner's login, the company, the kind (0 print, 1
transfer) and every declaration received, each with all its parameters
(the request signature left out). With the uploaded container
(container_path) a test can open what a recipient would open: the
container, the declared index, integrity value and wrapped keys.
"""

import base64
import binascii
import json
import os
import re
import secrets
import threading
import time
import zlib

from . import crypto
from .endpoints import ST_BAD_REQUEST, ServiceError
from .store import ControlError, _read_json, _write_json

ST_UNKNOWN_DOCUMENT = 30
ST_NOT_UPLOADED = 31

CONTENT_NAME = re.compile(r"[A-Za-z0-9_-]{1,64}\Z")
BOOLEANS = ("true", "false")
CONTENT_PASSWORD_PARAMS = (
    "content_password_crypted", "content_password_crypted_iv",
    "content_password_crypted_tag", "content_password_salt",
    "content_password_iv", "content_password_tag", "content_password_hash",
    "content_password_iterations")

_lock = threading.RLock()
# Members to change in the next answer of a call, set through control:
# {"reservedocument" | "updatedocument": {"set": {...}, "remove": [...]}}.
_overrides = {}


def sent_dir(store):
    return os.path.join(store.dir, "sent")


def document_dir(store, contentname):
    if not CONTENT_NAME.match(contentname or ""):
        raise ServiceError(ST_BAD_REQUEST, "Nom de contenu invalide.")
    return os.path.join(sent_dir(store), contentname)


def container_path(store, contentname):
    """Where the upload call keeps the container it rebuilt and whose
    signature it checked (uploads.py); absent until the last chunk came."""
    document_dir(store, contentname)
    return os.path.join(store.dir, "uploads", contentname + ".vorn")


def load_document(store, contentname):
    return _read_json(os.path.join(document_dir(store, contentname),
                                   "document.json"), None)


def _save_document(store, contentname, doc):
    folder = document_dir(store, contentname)
    os.makedirs(folder, exist_ok=True)
    _write_json(os.path.join(folder, "document.json"), doc)


def company_id(acc):
    """A stable identifier for the account's company."""
    if isinstance(acc.get("company_id"), int):
        return acc["company_id"]
    return zlib.crc32(acc["company"].encode("utf-8")) & 0x7FFFFFFF


def _overridden(name, answer):
    with _lock:
        change = _overrides.pop(name, None)
    if change:
        for key in change.get("remove", []):
            answer.pop(key, None)
        answer.update(change.get("set", {}))
    return answer


# --- calls -----------------------------------------------------------------

def reserve_document(service, call, m):
    sid, session, acc = service._signed_in(call)
    kind = call.param("type")
    if kind not in ("0", "1"):
        raise ServiceError(ST_BAD_REQUEST, "Type de document inconnu.")
    contentname = secrets.token_hex(16)
    with _lock:
        _save_document(service.store, contentname, {
            "contentname": contentname, "owner": acc["login"],
            "company": acc["company"], "companyid": company_id(acc),
            "type": int(kind), "reserved": time.time(), "declarations": []})
    return _overridden("reservedocument", {
        "status": 0, "contentname": contentname, "company": acc["company"],
        "companyid": company_id(acc)})


def _json_param(call, name, kind):
    try:
        value = json.loads(call.param(name))
    except ValueError:
        value = None
    if not isinstance(value, kind):
        raise ServiceError(ST_BAD_REQUEST,
                           "Paramètre %s mal formé." % name)
    return value


def _forced_password(acc):
    options = (acc.get("configuration") or {}).get("Options") or {}
    return options.get("ForceVornPassword") is True


def _check_declaration(call, doc, store, acc):
    """Refuses a declaration the real service would refuse."""
    params = call.params
    mode = call.param("securitymode")
    if mode not in ("0", "1", "2", "3"):
        raise ServiceError(ST_BAD_REQUEST, "Mode de protection inconnu.")
    # Only a transfer says whether the account forces the content password,
    # and then exactly as its configuration does.
    forced = doc.get("type") == 1 and _forced_password(acc)
    if params.get("forcepassword") != ("true" if forced else None):
        raise ServiceError(ST_BAD_REQUEST, "Paramètre forcepassword mal formé.")
    # Optional texts and lists are left out rather than sent empty.
    if params.get("mailnote") == "":
        raise ServiceError(ST_BAD_REQUEST, "Paramètre mailnote mal formé.")
    for name in ("files_infos", "archive_files_infos"):
        if name in params and _json_param(call, name, list) == []:
            raise ServiceError(ST_BAD_REQUEST,
                               "Paramètre %s mal formé." % name)
    for name in ("downloadable", "printable", "trackdata", "forbidreading"):
        if name in params and params[name] not in BOOLEANS:
            raise ServiceError(ST_BAD_REQUEST,
                               "Paramètre %s mal formé." % name)
    for name in ("title", "version", "hmac"):
        call.param(name)
    users = _json_param(call, "users", list)
    if not all(isinstance(u, dict) and isinstance(u.get("username"), str)
               for u in users):
        raise ServiceError(ST_BAD_REQUEST, "Paramètre users mal formé.")
    if "tags" in params:
        tags = _json_param(call, "tags", list)
        if not all(isinstance(t, str) for t in tags):
            raise ServiceError(ST_BAD_REQUEST, "Paramètre tags mal formé.")
    if "period" in params:
        period = _json_param(call, "period", list)
        if len(period) != 2 or not all(
                isinstance(p, str) and p.isdigit() for p in period):
            raise ServiceError(ST_BAD_REQUEST, "Paramètre period mal formé.")
    if "files_infos" in params:
        infos = _json_param(call, "files_infos", list)
        if not all(isinstance(i, dict) and isinstance(i.get("offset"), int)
                   and isinstance(i.get("hash"), str) for i in infos):
            raise ServiceError(ST_BAD_REQUEST,
                               "Paramètre files_infos mal formé.")
    for name in ("index", "hmac", "archive_index"):
        if name in params:
            try:
                base64.b64decode(params[name], validate=True)
            except (binascii.Error, ValueError):
                raise ServiceError(ST_BAD_REQUEST,
                                   "Paramètre %s mal formé." % name)
    for name in ("savelocal", "sendmail"):
        if name in params and params[name] not in BOOLEANS:
            raise ServiceError(ST_BAD_REQUEST,
                               "Paramètre %s mal formé." % name)
    if mode in ("1", "2"):
        sent = [n for n in CONTENT_PASSWORD_PARAMS if n in params]
        earlier = any(all(n in d["params"] for n in CONTENT_PASSWORD_PARAMS)
                      for d in doc["declarations"])
        if sent and len(sent) != len(CONTENT_PASSWORD_PARAMS) \
                or not sent and not earlier:
            raise ServiceError(ST_BAD_REQUEST,
                               "Protection par mot de passe incomplète.")
    # A declaration with an index describes content that must have arrived,
    # unless the sender kept it as a local copy.
    if "index" in params and params.get("savelocal") != "true" \
            and not os.path.exists(container_path(store, doc["contentname"])):
        raise ServiceError(ST_NOT_UPLOADED,
                           "Le contenu du document n'a pas été reçu.")


def update_document(service, call, m):
    sid, session, acc = service._signed_in(call)
    contentname = call.param("contentname")
    with _lock:
        doc = load_document(service.store, contentname)
        # Only the account that reserved a document may declare it.
        if doc is None or doc["owner"] != acc["login"]:
            raise ServiceError(ST_UNKNOWN_DOCUMENT, "Document inconnu.")
        _check_declaration(call, doc, service.store, acc)
        params = {k: v for k, v in call.params.items() if k != "signature"}
        doc["declarations"].append({"time": time.time(), "params": params})
        _save_document(service.store, contentname, doc)
    return _overridden("updatedocument", {"status": 0})


ROUTES = [
    ("POST", r"/printer/reservedocument", reserve_document),
    ("POST", r"/printer/updatedocument", update_document),
]


# --- test control ----------------------------------------------------------

def _ctl_declarations(srv, args):
    """{"contentname"} gives that document with the path of its container;
    {} lists every document."""
    store = srv.store
    name = args.get("contentname")
    if name is not None:
        try:
            doc = load_document(store, name)
            path = container_path(store, name)
        except ServiceError as e:
            raise ControlError(e.text)
        if doc is None:
            raise ControlError("no such document")
        doc = dict(doc)
        doc["container"] = path if os.path.exists(path) else None
        return {"document": doc}
    folder = sent_dir(store)
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    return {"declarations": [load_document(store, n) for n in names]}


def _rewrapped_owner(srv, doc, declared, password):
    """The recipients of "declared" with the owner's content keys wrapped anew
    for the owner, as another client signed in with the owner's password
    wraps them (its MANAGE update): the owner's private key opened with the
    password, the keys opened and wrapped again (RSA-OAEP, SHA-256)."""
    acc = srv.store.account(doc["owner"])
    key = crypto.decipher_private_key(acc["key"], password) if acc else None
    if key is None:
        raise ControlError("owner_password does not open the owner's key")
    try:
        users = json.loads(declared.get("users", ""))
    except ValueError:
        users = None
    owner = find_user(users, doc["owner"]) if isinstance(users, list) \
        else None
    if owner is None or not all(isinstance(owner.get(k), str)
                                for k in ("aeskey", "hmackey")):
        raise ControlError("the owner's record holds no wrapped keys")
    try:
        for name in ("aeskey", "hmackey"):
            owner[name] = crypto.rewrap_for(key, owner[name])
    except ValueError:
        raise ControlError("the owner's keys do not open with the owner's key")
    return json.dumps(users, separators=(",", ":"))


def find_user(users, login):
    """The record of login among declared recipients, at any depth, or
    None."""
    for user in users:
        if not isinstance(user, dict):
            continue
        if user.get("username") == login:
            return user
        found = find_user(user.get("children") or [], login)
        if found is not None:
            return found
    return None


def _ctl_declarations_add(srv, args):
    """A declaration of a declared document as another client of its owner
    (another window, another computer) would make it: the parameters of its
    latest declaration with "params" (texts) set over them, or "params"
    alone with "whole" (a test that puts the document back as it was); with
    "owner_password", the owner's content keys wrapped anew for the owner,
    as that client's MANAGE update wraps them:
    {"contentname", "params", "whole"?, "owner_password"?}."""
    name = args.get("contentname")
    params = args.get("params")
    password = args.get("owner_password")
    if not isinstance(params, dict) or not all(
            isinstance(v, str) for v in params.values()):
        raise ControlError("params must be an object of texts")
    whole = args.get("whole", False)
    if not isinstance(whole, bool):
        raise ControlError("whole must be true or false")
    if password is not None and not isinstance(password, str):
        raise ControlError("owner_password must be a text")
    with _lock:
        try:
            doc = load_document(srv.store, name)
        except ServiceError as e:
            raise ControlError(e.text)
        if doc is None or not doc["declarations"]:
            raise ControlError("no such declared document")
        declared = {} if whole else dict(doc["declarations"][-1]["params"])
        declared.update(params)
        if password is not None:
            declared["users"] = _rewrapped_owner(srv, doc, declared, password)
        doc["declarations"].append({"time": time.time(), "params": declared})
        _save_document(srv.store, name, doc)
    return {}


def _ctl_declarations_answer(srv, args):
    """Changes members of the next answer of "reservedocument" or
    "updatedocument": {"call", "set"?, "remove"?}."""
    name = args.get("call")
    if name not in ("reservedocument", "updatedocument"):
        raise ControlError("call must be reservedocument or updatedocument")
    with _lock:
        _overrides[name] = {"set": dict(args.get("set") or {}),
                            "remove": list(args.get("remove") or [])}
    return {}


CONTROL = {
    "declarations": _ctl_declarations,
    "declarations/add": _ctl_declarations_add,
    "declarations/answer": _ctl_declarations_answer,
}
