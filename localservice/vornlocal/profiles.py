"""Sending profiles ("/printer/profile", "/printer/saveprofile",
"/printer/deleteprofile").

Profiles live in DATA/profiles.json: {login: {name: {"id", "params"}}},
"params" holding what the save sent (the signature left out). Each save or
deletion also brings the account's configuration "Profiles" in step, so the
next sign-in lists them. The profile answer renders the saved values the way
the service does: the rights as booleans, the option texts as strings with the
printed-text alignment named "TextAlign", and the recipients as a JSON array
text whose elements carry "username", "id" and "canAddRights".
"""

import json
import os
import threading

from .endpoints import ST_BAD_REQUEST, ServiceError
from .store import ControlError, _read_json, _write_json

ST_NAME_EXISTS = 1
ST_UNKNOWN_PROFILE = 40

BOOLEANS = ("true", "false")
OPTION_TEXTS = ("watermark", "printtext", "screenshothinder")

_lock = threading.RLock()
# Members to change in the next profile answer, set through control.
_overrides = {}


def _path(store):
    return os.path.join(store.dir, "profiles.json")


def _load(store):
    return _read_json(_path(store), {})


def _save(store, profiles):
    _write_json(_path(store), profiles)


def _sync_configuration(store, acc, mine):
    """The account's configuration lists its profiles by name."""
    with store.lock:
        conf = acc.setdefault("configuration", {})
        conf["Profiles"] = [
            {"ProfileID": p["id"], "ProfileName": name,
             "ProfileDescription": p.get("description", "")}
            for name, p in sorted(mine.items())]
        store.save_accounts()


def _check_save(call):
    name = call.param("profilename")
    if not name:
        raise ServiceError(ST_BAD_REQUEST, "Nom de profil manquant.")
    if call.param("profileoverwrite") not in BOOLEANS:
        raise ServiceError(ST_BAD_REQUEST, "Paramètre profileoverwrite mal formé.")
    for key in ("candownload", "canprint"):
        if call.param(key) not in BOOLEANS:
            raise ServiceError(ST_BAD_REQUEST, "Paramètre %s mal formé." % key)
    try:
        users = json.loads(call.param("enlistmentusers"))
    except ValueError:
        users = None
    if not isinstance(users, list) or not all(
            isinstance(u, dict) and isinstance(u.get("username"), str)
            and isinstance(u.get("id"), int)
            and isinstance(u.get("canaddrights"), bool) for u in users):
        raise ServiceError(ST_BAD_REQUEST, "Paramètre enlistmentusers mal formé.")
    for key in OPTION_TEXTS:
        if key in call.params:
            try:
                value = json.loads(call.params[key])
            except ValueError:
                value = None
            if not isinstance(value, dict):
                raise ServiceError(ST_BAD_REQUEST, "Paramètre %s mal formé." % key)
    return name


def save_profile(service, call, m):
    sid, session, acc = service._signed_in(call)
    name = _check_save(call)
    overwrite = call.param("profileoverwrite") == "true"
    params = {k: v for k, v in call.params.items()
              if k not in ("signature", "profilename", "profileoverwrite")}
    with _lock:
        profiles = _load(service.store)
        mine = profiles.setdefault(acc["login"], {})
        if name in mine and not overwrite:
            # The client asks the user before it replaces a profile.
            return {"status": ST_NAME_EXISTS}
        if name in mine:
            mine[name]["params"] = params
        else:
            next_id = 1 + max([p["id"] for ps in profiles.values()
                               for p in ps.values()] + [0])
            mine[name] = {"id": next_id, "params": params, "description": ""}
        _save(service.store, profiles)
        _sync_configuration(service.store, acc, mine)
    return {"status": 0}


def _find(service, call, acc):
    name = call.param("profilename")
    try:
        pid = int(call.param("profileid"))
    except ValueError:
        raise ServiceError(ST_BAD_REQUEST, "Paramètre profileid mal formé.")
    profiles = _load(service.store)
    mine = profiles.get(acc["login"], {})
    found = mine.get(name)
    if found is None or found["id"] != pid:
        raise ServiceError(ST_UNKNOWN_PROFILE, "Profil inconnu.")
    return profiles, mine, name, found


def _rendered_users(text):
    return json.dumps([{"username": u["username"], "id": u["id"],
                        "canAddRights": u["canaddrights"]}
                       for u in json.loads(text)])


def _rendered_print_text(text):
    value = json.loads(text)
    if "Align" in value:
        value["TextAlign"] = value.pop("Align")
    return json.dumps(value)


def profile(service, call, m):
    sid, session, acc = service._signed_in(call)
    with _lock:
        _, _, name, found = _find(service, call, acc)
        params = found["params"]
        answer = {"status": 0,
                  "candownload": params.get("candownload") == "true",
                  "canprint": params.get("canprint") == "true",
                  "enlistmentusers": _rendered_users(params["enlistmentusers"])}
        for key in ("watermark", "screenshothinder", "watermarkimage"):
            if key in params:
                answer[key] = params[key]
        if "printtext" in params:
            answer["printtext"] = _rendered_print_text(params["printtext"])
        change = _overrides.pop(acc["login"], None) or _overrides.pop("*", None)
    if change:
        for key in change.get("remove", []):
            answer.pop(key, None)
        answer.update(change.get("set", {}))
    return answer


def delete_profile(service, call, m):
    sid, session, acc = service._signed_in(call)
    with _lock:
        profiles, mine, name, _ = _find(service, call, acc)
        del mine[name]
        _save(service.store, profiles)
        _sync_configuration(service.store, acc, mine)
    return {"status": 0}


ROUTES = [
    ("POST", r"/printer/profile", profile),
    ("POST", r"/printer/saveprofile", save_profile),
    ("POST", r"/printer/deleteprofile", delete_profile),
]


# --- test control ----------------------------------------------------------

def _ctl_profiles(srv, args):
    """{"login"} gives that account's profiles: name -> {"id", "params"}."""
    login = args.get("login")
    if not isinstance(login, str):
        raise ControlError("login is required")
    with _lock:
        return {"profiles": _load(srv.store).get(login, {})}


def _ctl_profiles_answer(srv, args):
    """Changes members of the next profile answer (of that "login", or of
    anyone): {"login"?, "set"?, "remove"?}. Values are sent as given, so a
    test can give any member any JSON kind."""
    with _lock:
        _overrides[args.get("login") or "*"] = {
            "set": dict(args.get("set") or {}),
            "remove": list(args.get("remove") or [])}
    return {}


CONTROL = {
    "profiles": _ctl_profiles,
    "profiles/answer": _ctl_profiles_answer,
}
