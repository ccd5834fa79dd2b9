"""Directories: completion, tags, groups, directory pages and the list of
directories ("/printer/completeuser", "/printer/userfromtag",
"/printer/userfromgroup", "/printer/directorycontacts",
"/printer/directories").

The directory is generated, always the same: 320 contacts of the company
"VornFiles Local" and outside it, a personal directory, the team "Ventes"
and the company, with groups in each and a few tags. Every signed-in account
sees the same directory; the caller itself is a member of its team, so the
team's members group holds it too.

Contacts (index i, 0 to 319):
- 0..59 the team "Ventes" (sources team and company; 0..19 also personal);
- 60..239 the rest of the company (sources company; every 7th also personal);
- 240..319 outside the company, only in the personal directory (source -1).
Every 41st contact has no names, only an address.

Groups (value, label): personal 101 "Clients", 102 "Fournisseurs"; team
201 "" (the team's members), 202 "Projet Alpha"; company 301 "_Ventes" (the
same team, as the company lists it), 302 "Direction", 303 "Comptabilité",
304 "_Support" (another team).

Tags: "juristes", "comité", "presse" (see TAGS).
"""

import random
import threading
import unicodedata

from .endpoints import ST_BAD_REQUEST, ServiceError
from .store import ControlError

ST_UNKNOWN_GROUP = 41

PERSONAL, TEAM, COMPANY = 1, 2, 4
TEAM_NAME = "Ventes"
COUNT = 320
MAX_LIMIT = 100
MAX_COMPLETIONS = 10

FIRST_NAMES = [
    "Alice", "Benoît", "Chloé", "David", "Élodie", "François", "Gaëlle",
    "Hugo", "Inès", "Jules", "Karine", "Léo", "Manon", "Nicolas", "Océane",
    "Pierre", "Quentin", "Rose", "Sébastien", "Théo", "Ursule", "Valérie",
    "William", "Xavier", "Yasmine", "Zoé", "Amélie", "Bruno", "Céline",
    "Denis", "Émile", "Fanny", "Gérard", "Hélène", "Isabelle", "Jérôme",
]
LAST_NAMES = [
    "Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit",
    "Durand", "Leroy", "Moreau", "Simon", "Laurent", "Lefèvre", "Michel",
    "García", "David", "Bertrand", "Roux", "Vincent", "Fournier", "Morel",
    "Girard", "André", "Lefebvre", "Mercier", "Dupont", "Lambert", "Bonnet",
    "François", "Martínez", "Legrand", "Garnier", "Faure", "Rousseau",
]

_lock = threading.RLock()
# What the control interface changed: visible directories, tags.
_settings = {}


def _ascii(text):
    plain = unicodedata.normalize("NFKD", text)
    return "".join(c for c in plain if c.isascii() and (c.isalnum() or c in ".-")).lower()


def _build():
    rnd = random.Random(20260312)
    contacts = []
    for i in range(COUNT):
        first = rnd.choice(FIRST_NAMES)
        last = rnd.choice(LAST_NAMES)
        if i < 240:
            domain = "vornfiles-local.test"
        else:
            domain = rnd.choice(["exemple.fr", "partenaire.test", "cabinet.test"])
        address = "%s.%s%d@%s" % (_ascii(first), _ascii(last), i, domain)
        if i % 41 == 40:
            first = last = ""
        if i < 60:
            sources = [TEAM, COMPANY] + ([PERSONAL] if i < 20 else [])
        elif i < 240:
            sources = [COMPANY] + ([PERSONAL] if i % 7 == 0 else [])
        else:
            sources = [PERSONAL]
        contacts.append({"index": i, "id": 5000 + i, "first": first,
                         "last": last, "address": address,
                         "sources": sorted(sources), "groups": []})

    def put(value, indexes):
        for i in indexes:
            contacts[i]["groups"].append(value)

    personal = [c["index"] for c in contacts if PERSONAL in c["sources"]]
    put(101, personal[::3])
    put(102, personal[1::4])
    put(201, range(0, 60))
    put(202, range(0, 60, 6))
    put(301, range(0, 60))
    put(302, rnd.sample(range(60, 240), 12))
    put(303, rnd.sample(range(60, 240), 15))
    put(304, range(120, 160))
    groups = {
        PERSONAL: [(101, "Clients", "Mes clients"),
                   (102, "Fournisseurs", "")],
        TEAM: [(201, "", "Tous les membres de l'équipe"),
               (202, "Projet Alpha", "Lancement de la gamme Alpha")],
        COMPANY: [(301, "_" + TEAM_NAME, ""),
                  (302, "Direction", "Comité de direction"),
                  (303, "Comptabilité", ""),
                  (304, "_Support", "")],
    }
    tags = {
        "juristes": [contacts[i]["address"] for i in (61, 75, 99, 130, 244, 250)],
        "comité": [contacts[i]["address"] for i in (2, 64, 88)],
        "presse": ["redaction@journal-exemple.fr", "agence@presse-exemple.fr"],
    }
    return contacts, groups, tags


CONTACTS, GROUPS, TAGS = _build()
_BY_ADDRESS = {c["address"].lower(): c for c in CONTACTS}


def is_colleague(address):
    """Whether an address is one of the caller's company in the directory."""
    contact = _BY_ADDRESS.get(address.lower())
    return contact is not None and COMPANY in contact["sources"]


def belonging(store, acc, name):
    """(samecompany, sameteam) of a recipient for the caller: the caller
    itself; an account, of the caller's company or not (every account is a
    member of its company's one team here, as the directory holds the caller
    in its team); else a contact of the directory, by its sources; anyone
    else is outside both."""
    if name == acc["login"]:
        return True, True
    other = store.account(name)
    if other is not None:
        same = other["company"] == acc["company"]
        return same, same
    contact = _BY_ADDRESS.get(name.lower())
    if contact is None:
        return False, False
    return COMPANY in contact["sources"], TEAM in contact["sources"]


def mark(store, acc, users):
    """Marks each recipient of a "users" answer, children included, with
    "samecompany" and "sameteam", as the service does, unless the control
    interface said to leave the marks out."""
    with _lock:
        if not _settings.get("marks", True):
            return users
    for user in users:
        if not isinstance(user, dict) or not isinstance(user.get("username"), str):
            continue
        user["samecompany"], user["sameteam"] = belonging(store, acc, user["username"])
        if isinstance(user.get("children"), list):
            mark(store, acc, user["children"])
    return users


def _visible():
    with _lock:
        return set(_settings.get("visible", (PERSONAL, TEAM, COMPANY)))


def _tags():
    with _lock:
        tags = dict(TAGS)
        tags.update(_settings.get("tags", {}))
        return tags


def _fold(text):
    plain = unicodedata.normalize("NFKD", text)
    return "".join(c for c in plain if not unicodedata.combining(c)).casefold()


def _source_text(contact):
    if contact["sources"] == [PERSONAL]:
        return "-1"
    return ",".join(str(s) for s in contact["sources"])


def _recipient(contact_or_address, login):
    """The recipient form of the tag and group answers."""
    # "sources" as the directory pages give it: "-1" for a contact of the
    # personal directory alone (private), the directories of a contact listed
    # in the team's or the company's (it cannot be made private any more),
    # and "-2" for an address no directory holds yet (it may be made private).
    if isinstance(contact_or_address, dict):
        c = contact_or_address
        return {"username": c["address"], "id": c["id"], "sources": _source_text(c)}
    address = contact_or_address
    known = _BY_ADDRESS.get(address.lower())
    if known is not None:
        return _recipient(known, login)
    return {"username": address, "id": 9000 + (sum(address.encode("utf-8")) % 1000),
            "sources": "-2"}


def _group_members(value):
    return [c for c in CONTACTS if value in c["groups"]]


def _all_groups():
    visible = _visible()
    return {value: key for key, groups in GROUPS.items() if key in visible
            for value, _, _ in groups}


def _logged(call, names):
    call.log["params"] = {n: call.params.get(n) for n in names}


def _int_param(call, name, low=None, high=None):
    try:
        value = int(call.param(name))
    except ValueError:
        raise ServiceError(ST_BAD_REQUEST, "Paramètre %s mal formé." % name)
    if (low is not None and value < low) or (high is not None and value > high):
        raise ServiceError(ST_BAD_REQUEST, "Paramètre %s hors limites." % name)
    return value


# --- calls -----------------------------------------------------------------

def complete_user(service, call, m):
    service._signed_in(call)
    _logged(call, ("input",))
    text = _fold(call.param("input").strip())
    with _lock:
        mode = _settings.get("completion", "directories")
    found = []
    if text:
        visible = _visible()
        for c in CONTACTS:
            in_view = any(s in visible for s in c["sources"])
            if in_view and any(text in _fold(v) for v in (c["first"], c["last"], c["address"])):
                found.append(c)
                if len(found) == MAX_COMPLETIONS:
                    break
    if mode == "users":
        return {"status": 0, "users": [c["address"] for c in found]}
    users = []
    for c in found:
        user = {"Identifier": c["address"]}
        if c["first"]:
            user["FirstName"] = c["first"]
        if c["last"]:
            user["LastName"] = c["last"]
        users.append(user)
    return {"status": 0, "userFromDirectories": users}


def user_from_tag(service, call, m):
    sid, session, acc = service._signed_in(call)
    _logged(call, ("tagorusername",))
    text = call.param("tagorusername").strip()
    if not text:
        raise ServiceError(ST_BAD_REQUEST, "Requête invalide : adresse ou tag vide.")
    for name, members in _tags().items():
        if _fold(name) == _fold(text.lstrip("#")):
            return {"status": 0, "users": mark(
                service.store, acc, [_recipient(a, acc["login"]) for a in members])}
    if "@" in text and " " not in text:
        return {"status": 0, "users": mark(service.store, acc, [_recipient(text, acc["login"])])}
    # Nobody of that name is no failure: the answer lists nobody, and the
    # program tells the user in his own language.
    return {"status": 0, "users": []}


def user_from_group(service, call, m):
    sid, session, acc = service._signed_in(call)
    _logged(call, ("groupid",))
    value = _int_param(call, "groupid")
    if value not in _all_groups():
        raise ServiceError(ST_UNKNOWN_GROUP, "Ce groupe n'existe pas ou ne vous est pas accessible.")
    users = [_recipient(c, acc["login"]) for c in _group_members(value)]
    if value in (201, 301):
        # The caller belongs to its own team.
        users.append({"username": acc["login"], "id": 4000})
    return {"status": 0, "users": mark(service.store, acc, users)}


SORT_KEYS = {"firstname": "first", "lastname": "last", "identifier": "address"}


def directory_contacts(service, call, m):
    service._signed_in(call)
    names = ("search", "source", "group", "sort", "direction", "start", "limit")
    _logged(call, names)
    search = _fold(call.param("search").strip())
    source = _int_param(call, "source", 0, 7)
    group = _int_param(call, "group")
    sort = call.param("sort")
    direction = call.param("direction")
    start = _int_param(call, "start", 0)
    limit = _int_param(call, "limit", 1, MAX_LIMIT)
    if sort not in SORT_KEYS or direction not in ("asc", "desc"):
        raise ServiceError(ST_BAD_REQUEST, "Tri inconnu.")
    mask = source & sum(_visible())
    if group != -1 and group not in _all_groups():
        raise ServiceError(ST_UNKNOWN_GROUP, "Ce groupe n'existe pas ou ne vous est pas accessible.")
    found = []
    for c in CONTACTS:
        if not any(s & mask for s in c["sources"]):
            continue
        if group != -1 and group not in c["groups"]:
            continue
        if search and not any(search in _fold(v) for v in (c["first"], c["last"], c["address"])):
            continue
        found.append(c)
    key = SORT_KEYS[sort]
    found.sort(key=lambda c: (_fold(c[key]), c["address"]),
               reverse=direction == "desc")
    with _lock:
        marks = _settings.get("marks", True)
    data = []
    for c in found[start:start + limit]:
        row = {"EnlistmentUserID": str(c["id"]), "Identifier": c["address"],
               "Groups": ",".join(str(g) for g in c["groups"]),
               "Sources": _source_text(c)}
        if marks:
            row["sameteam"] = TEAM in c["sources"]
            row["samecompany"] = COMPANY in c["sources"]
        if c["first"]:
            row["FirstName"] = c["first"]
        if c["last"]:
            row["LastName"] = c["last"]
        data.append(row)
    return {"status": 0, "data": data, "total": len(found)}


def directories(service, call, m):
    service._signed_in(call)
    visible = _visible()
    answer = {}
    for key, name in ((PERSONAL, "personal"), (TEAM, "team"), (COMPANY, "company")):
        if key not in visible:
            continue
        member = {"groups": [{"value": v, "label": label, "description": desc}
                             for v, label, desc in GROUPS[key]]}
        if key == TEAM:
            member["name"] = TEAM_NAME
        answer[name] = member
    return {"status": 0, "directories": answer}


ROUTES = [
    ("POST", r"/printer/completeuser", complete_user),
    ("POST", r"/printer/userfromtag", user_from_tag),
    ("POST", r"/printer/userfromgroup", user_from_group),
    ("POST", r"/printer/directorycontacts", directory_contacts),
    ("POST", r"/printer/directories", directories),
]


# --- test control ----------------------------------------------------------

def _ctl_directory(srv, args):
    """{"visible": [1, 2, 4]?, "tags": {name: [address, ...]}?,
    "completion": "directories" | "users"?, "marks": false?, "reset": true?}:
    changes what the directory calls answer ("marks" false: the directory
    pages' contacts and the recipients of the tag, group and document
    answers come without "samecompany" and "sameteam"); returns the settings and the generated data."""
    with _lock:
        if args.get("reset"):
            _settings.clear()
        if "visible" in args:
            visible = args["visible"]
            if not isinstance(visible, list) or not all(v in (PERSONAL, TEAM, COMPANY) for v in visible):
                raise ControlError("visible must list 1, 2, 4")
            _settings["visible"] = list(visible)
        if "tags" in args:
            tags = args["tags"]
            if not isinstance(tags, dict) or not all(
                    isinstance(v, list) and all(isinstance(a, str) for a in v)
                    for v in tags.values()):
                raise ControlError("tags must map names to lists of addresses")
            _settings["tags"] = tags
        if "completion" in args:
            if args["completion"] not in ("directories", "users"):
                raise ControlError("completion must be directories or users")
            _settings["completion"] = args["completion"]
        if "marks" in args:
            if not isinstance(args["marks"], bool):
                raise ControlError("marks must be true or false")
            _settings["marks"] = args["marks"]
        settings = dict(_settings)
    return {"settings": settings,
            "contacts": [{k: c[k] for k in ("id", "first", "last", "address", "sources", "groups")}
                         for c in CONTACTS],
            "groups": {str(k): [list(g) for g in v] for k, v in GROUPS.items()},
            "tags": _tags(), "team": TEAM_NAME}


CONTROL = {
    "directory": _ctl_directory,
}
