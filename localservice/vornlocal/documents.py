"""Documents already sent: what the service keeps of one
("/printer/documentsecurity") and the list of an account's documents
("/printer/documentlist").

Both read what "/printer/updatedocument" stored (declarations.py): a
document's current state is, member by member, the value of its latest
declaration that carries it. Only the account that reserved a document sees
it, and only once it has been declared.
"""

import json
import os
import secrets
import threading
import time

from . import declarations, directory
from .endpoints import ST_BAD_REQUEST, ServiceError
from .store import ControlError

ST_UNKNOWN_DOCUMENT = declarations.ST_UNKNOWN_DOCUMENT

TEXT_MEMBERS = ("title", "version", "description")
FLAG_MEMBERS = ("downloadable", "trackdata", "forbidreading", "printable")
PASSWORD_MEMBERS = (
    "content_password_crypted", "content_password_crypted_iv",
    "content_password_crypted_tag", "content_password_salt",
    "content_password_iv", "content_password_tag")
# Members of a declared recipient that are keys for that recipient alone.
KEY_MEMBERS = ("aeskey", "hmackey", "aeskeytemp", "hmackeytemp")
DATE_FORMAT = "%Y-%m-%d %H:%M:%S"

_lock = threading.Lock()
# {"documentsecurity" | "documentlist": {"set": {...}, "remove": [...]}}
_overrides = {}
# How "documentsecurity" writes the recipients' addresses: None as declared,
# "upper" or "lower" in those capitals (the caller's own as declared).
_address_case = None


def _overridden(name, answer):
    with _lock:
        change = _overrides.get(name)
        if change and change.get("skip"):
            # Answers let through before the change applies.
            change["skip"] -= 1
            change = None
        else:
            _overrides.pop(name, None)
    if change:
        for key in change.get("remove", []):
            answer.pop(key, None)
        answer.update(change.get("set", {}))
    return answer


def current_state(doc):
    """Each declared parameter at its latest value."""
    state = {}
    for declaration in doc["declarations"]:
        state.update(declaration["params"])
    return state


def _json(text, default):
    try:
        return json.loads(text)
    except (TypeError, ValueError):
        return default


def _without_keys(users):
    result = []
    for user in users:
        if not isinstance(user, dict):
            continue
        user = {k: v for k, v in user.items() if k not in KEY_MEMBERS}
        if isinstance(user.get("children"), list):
            user["children"] = _without_keys(user["children"])
        result.append(user)
    return result


def _in_case(users, login, case):
    """The recipients with every address but login's in that case."""
    result = []
    for user in users:
        if isinstance(user, dict):
            user = dict(user)
            name = user.get("username")
            if isinstance(name, str) and name != login:
                user["username"] = name.upper() if case == "upper" \
                    else name.lower()
            if isinstance(user.get("children"), list):
                user["children"] = _in_case(user["children"], login, case)
        result.append(user)
    return result


def _owned_document(service, acc, contentname):
    doc = declarations.load_document(service.store, contentname)
    if doc is None or doc["owner"] != acc["login"] or not doc["declarations"]:
        raise ServiceError(ST_UNKNOWN_DOCUMENT, "Document inconnu.")
    return doc


def document_security(service, call, m):
    sid, session, acc = service._signed_in(call)
    retrieve = call.param("retrievekey")
    if retrieve not in ("true", "false"):
        raise ServiceError(ST_BAD_REQUEST, "Paramètre retrievekey mal formé.")
    doc = _owned_document(service, acc, call.param("contentname"))
    state = current_state(doc)
    answer = {"status": 0, "company": doc["company"],
              "companyid": doc["companyid"]}
    users = _json(state.get("users"), [])
    if retrieve == "true":
        owner = declarations.find_user(users if isinstance(users, list) else [],
                           acc["login"]) or {}
        answer["aeskey"] = owner.get("aeskey", "")
        answer["hmackey"] = owner.get("hmackey", "")
        answer["hmac"] = state.get("hmac", "")
        if all(name in state for name in PASSWORD_MEMBERS):
            for name in PASSWORD_MEMBERS:
                answer[name] = state[name]
    for name in TEXT_MEMBERS:
        if name in state:
            answer[name] = state[name]
    tags = _json(state.get("tags"), None)
    if isinstance(tags, list):
        answer["tags"] = tags
    for name in FLAG_MEMBERS:
        if name in state:
            answer[name] = state[name] == "true"
    answer["securitymode"] = int(state.get("securitymode", "0"))
    if isinstance(users, list):
        answer["users"] = directory.mark(service.store, acc, _without_keys(users))
        with _lock:
            case = _address_case
        if case:
            answer["users"] = _in_case(answer["users"], acc["login"], case)
    period = _json(state.get("period"), None)
    if isinstance(period, list) and len(period) == 2:
        answer["period"] = period
    return _overridden("documentsecurity", answer)


def _date(seconds):
    return time.strftime(DATE_FORMAT, time.localtime(seconds))


def document_list(service, call, m):
    sid, session, acc = service._signed_in(call)
    contents = []
    folder = declarations.sent_dir(service.store)
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    for name in names:
        doc = declarations.load_document(service.store, name)
        if not doc or doc["owner"] != acc["login"] or doc["type"] != 0 \
                or not doc["declarations"]:
            continue
        state = current_state(doc)
        contents.append({
            "title": state.get("title", ""),
            "version": state.get("version", ""),
            "creation": _date(doc.get("created", doc["reserved"])),
            "modification": _date(doc["declarations"][-1]["time"]),
            "contentname": name})
    contents.sort(key=lambda c: c["modification"], reverse=True)
    return _overridden("documentlist", {"status": 0, "contents": contents})


ROUTES = [
    ("POST", r"/printer/documentsecurity", document_security),
    ("POST", r"/printer/documentlist", document_list),
]


# --- test control ----------------------------------------------------------

def _ctl_documents_answer(srv, args):
    """Changes members of the next answer of "documentsecurity" or
    "documentlist": {"call", "set"?, "remove"?, "skip"? (answers of that
    call left as they are first)}."""
    name = args.get("call")
    if name not in ("documentsecurity", "documentlist"):
        raise ControlError("call must be documentsecurity or documentlist")
    skip = args.get("skip", 0)
    if not isinstance(skip, int) or skip < 0:
        raise ControlError("skip must be an integer >= 0")
    with _lock:
        _overrides[name] = {"set": dict(args.get("set") or {}),
                            "remove": list(args.get("remove") or []),
                            "skip": skip}
    return {}


def _ctl_documents_addresses(srv, args):
    """How "documentsecurity" gives the recipients' addresses back from now
    on, as a service that keeps them in capitals of its own would:
    {"case": "upper" | "lower" | null (as declared)}. The caller's own
    address stays as declared."""
    global _address_case
    case = args.get("case")
    if case not in ("upper", "lower", None):
        raise ControlError("case must be upper, lower or null")
    with _lock:
        _address_case = case
    return {}


def _ctl_documents_add(srv, args):
    """Stores a declared print document without a sending:
    {"login", "title", "version"?, "created"?, "modified"? (epoch seconds),
    "params"? (more declared parameters)}; answers its "contentname"."""
    acc = srv.store.account(args.get("login") or "")
    if acc is None:
        raise ControlError("no such account")
    if not isinstance(args.get("title"), str):
        raise ControlError("title must be a text")
    now = time.time()
    params = {"securitymode": "0", "title": args["title"],
              "version": str(args.get("version", "1.0")), "description": "",
              "tags": "[]", "downloadable": "false", "printable": "false",
              "trackdata": "false", "forbidreading": "false",
              "users": json.dumps([{"username": acc["login"], "id": -1,
                                    "children": []}]),
              "hmac": ""}
    params.update({k: str(v) for k, v in (args.get("params") or {}).items()})
    contentname = secrets.token_hex(16)
    params["contentname"] = contentname
    with declarations._lock:
        declarations._save_document(srv.store, contentname, {
            "contentname": contentname, "owner": acc["login"],
            "company": acc["company"],
            "companyid": declarations.company_id(acc), "type": 0,
            "reserved": float(args.get("created", now)),
            "declarations": [{"time": float(args.get("modified", now)),
                              "params": params}]})
    return {"contentname": contentname}


CONTROL = {
    "documents/answer": _ctl_documents_answer,
    "documents/addresses": _ctl_documents_addresses,
    "documents/add": _ctl_documents_add,
}
