"""Recipients' public keys: "/printer/enlistmentuserkeys".

The client sends the names of up to 20 recipients ("users", a JSON array of
strings) and whether recipients without an account get a temporary identity
("getIsTempID", "true" or "false"). Every name asked about gets a record in
recipients.json of the data folder: an id, an RSA key pair and, for a
recipient without an account, a temporary identity's key pair. The private
keys are PEM files (PKCS#8) in recipient_keys/, so tests can open what the
client wrapped for each recipient.

A name that is a login of accounts.json is a recipient with an account and
answers with that account's public key. With the demo's colleagues switched on
(`colleagues_have_accounts`, set by "--demo"), the company's colleagues of the
generated directory are recipients with an account too, so that a demo sending
to colleagues needs no protection. Any other name is a recipient without an
account, unless the control interface said otherwise.
"""

import hashlib
import json
import os
import secrets
import threading

from . import crypto
from .store import ControlError

MAX_NAMES = 20
DEFAULT_KEY_BITS = 2048


class RecipientKeys:
    def __init__(self, service):
        self.service = service
        self.store = service.store
        self.lock = threading.RLock()
        self.path = os.path.join(self.store.dir, "recipients.json")
        self.keys_dir = os.path.join(self.store.dir, "recipient_keys")
        # Tests that need many recipients may ask for shorter keys.
        self.key_bits = DEFAULT_KEY_BITS
        self.colleagues_have_accounts = False
        try:
            with open(self.path, "r", encoding="utf-8") as f:
                self.records = json.load(f)
        except FileNotFoundError:
            self.records = {}

    def _save(self):
        tmp = self.path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(self.records, f, indent=1, sort_keys=True)
        os.replace(tmp, self.path)

    def _new_key_file(self, name, suffix):
        os.makedirs(self.keys_dir, exist_ok=True)
        key = crypto.new_rsa_key(self.key_bits)
        stem = hashlib.sha256(name.encode("utf-8")).hexdigest()[:32]
        path = os.path.join(self.keys_dir, stem + suffix + ".pem")
        with open(path, "wb") as f:
            f.write(crypto.private_pem(key))
        return path, crypto.b64(crypto.public_der(key))

    def record(self, name, account=None):
        """The record of a name, made on first need."""
        with self.lock:
            rec = self.records.get(name)
            if rec is None:
                from . import directory
                if account is None:
                    has_account = (name in self.store.accounts
                                   or (self.colleagues_have_accounts
                                       and directory.is_colleague(name)))
                else:
                    has_account = bool(account)
                rec = {"username": name,
                       "id": 1000 + len(self.records),
                       "account": has_account,
                       "identityreference": secrets.randbelow(2 ** 32 - 1) + 1,
                       "lang": None, "padding": None, "omit": False,
                       "override": {}}
                rec["private_key_file"], rec["public_key"] = \
                    self._new_key_file(name, "")
                self.records[name] = rec
                self._save()
            return rec

    def _temp_identity(self, rec):
        with self.lock:
            if "public_key_temp" not in rec:
                rec["private_key_temp_file"], rec["public_key_temp"] = \
                    self._new_key_file(rec["username"], "_temp")
                rec["identityreferencetemp"] = secrets.randbelow(2 ** 32 - 1) + 1
                self._save()
            return rec

    # --- the call ------------------------------------------------------------

    def enlistment_user_keys(self, call, m):
        from .endpoints import ST_BAD_REQUEST, ServiceError
        self.service._signed_in(call)
        try:
            names = json.loads(call.param("users"))
        except ValueError:
            names = None
        if not isinstance(names, list) or not all(isinstance(n, str) for n in names):
            raise ServiceError(ST_BAD_REQUEST,
                               "Requête invalide : liste de destinataires illisible.")
        if len(names) > MAX_NAMES:
            raise ServiceError(ST_BAD_REQUEST,
                               "Requête invalide : trop de destinataires.")
        temp = call.param("getIsTempID")
        if temp not in ("true", "false"):
            raise ServiceError(ST_BAD_REQUEST, "Requête invalide : getIsTempID.")
        call.log["users"] = names
        call.log["getIsTempID"] = temp

        users = []
        for name in names:
            rec = self.record(name)
            if rec["omit"]:
                continue
            acc = self.store.account(name)
            entry = {"username": name, "id": rec["id"],
                     "publickey": acc["public_key"] if acc else rec["public_key"],
                     "identityreference": rec["identityreference"]}
            if not rec["account"] and temp == "true":
                self._temp_identity(rec)
                entry["istempidentity"] = True
                entry["publickeytemp"] = rec["public_key_temp"]
                entry["identityreferencetemp"] = rec["identityreferencetemp"]
            else:
                entry["istempidentity"] = False
            if rec["lang"] is not None:
                entry["lang"] = rec["lang"]
            if rec["padding"] is not None:
                entry["padding"] = rec["padding"]
            for key, value in rec["override"].items():
                if value is None:
                    entry.pop(key, None)
                else:
                    entry[key] = value
            users.append(entry)
        return {"status": 0, "users": users}

    # --- test control ----------------------------------------------------------

    def control(self, srv, args):
        """Creates or changes a recipient: {"username", "account"?, "lang"?,
        "padding"?, "omit"?, "override"?, "temp"?}; returns its record."""
        name = args.get("username")
        if not isinstance(name, str) or not name:
            raise ControlError("username is required")
        rec = self.record(name, args.get("account"))
        with self.lock:
            if "account" in args:
                rec["account"] = bool(args["account"])
            for key in ("lang", "padding"):
                if key in args:
                    rec[key] = args[key]
            if "omit" in args:
                rec["omit"] = bool(args["omit"])
            if "override" in args:
                if not isinstance(args["override"], dict):
                    raise ControlError("override must be an object")
                rec["override"] = args["override"]
            self._save()
        if args.get("temp"):
            self._temp_identity(rec)
        return {"recipient": dict(rec)}


def control_recipient(srv, args):
    return srv.service.recipient_keys.control(srv, args)


def control_recipient_keys(srv, args):
    """{"bits"}: the size of the keys made for new recipients from now on."""
    keys = srv.service.recipient_keys
    bits = int(args.get("bits", DEFAULT_KEY_BITS))
    if bits < 1024 or bits > 4096:
        raise ControlError("bits must be 1024 to 4096")
    keys.key_bits = bits
    return {"bits": bits}
