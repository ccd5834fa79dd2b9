"""Accounts, sessions and service-wide state, kept in the data folder.

Three JSON files: accounts.json, sessions.json and service.json. Each is
rewritten whole (through a temporary file and a rename) after a change.
Passwords are never stored: an account keeps the proof the client sends
(passwordDigest), its private key enciphered under the password, and the
digests of shared users' and content passwords.
"""

import base64
import copy
import json
import os
import secrets
import threading
import time

from . import crypto

SERVER_VERSION = "2.4.0"

# Configuration of an account that was given none: the values an
# organisation would typically push.
DEFAULT_CONFIGURATION = {
    "Options": {
        "PeriodDuration": 30,
        "DocumentQuality": 210,
        "MaxUploadSize64": "2147483648",
        "MaxFileSize64": "1073741824",
        "IsFreeAccount": False,
        "DownloadableDefault": True,
        "PrintableDefault": True,
        "DownloadableEditable": True,
        "PrintableEditable": True,
        "PeriodEditable": True,
        "AllowPassProtection": True,
        "AllowLinkProtection": True,
        "ForceVornPassword": False,
    },
    "Watermark": {
        "Text": "CONFIDENTIEL", "TextSize": 32, "Font": "Arial",
        "TextColor": "000000", "TextStyle": 0, "Disposition": 2,
        "Margin": 0, "Position": 11, "Repeat": 0, "Stretch": 100,
        "Opacity": 30, "UserCanOverride": 1,
    },
    "TextPrint": {
        "Text": "", "TextUser": "Imprimé par", "TextDate": "Le",
        "TextCompany": "Émis par", "Margin": 0, "PageMargin": 0,
        "Position": 1, "Align": 1, "Color": "FFFFFFFF",
        "BackColor": "019EE3FF", "Size": 6, "Style": 0, "Font": "Arial",
        "UserCanOverride": 1,
    },
    "InfoFilter": {
        "Model": 0, "Datas": 1, "TextColor": -1, "BackColor": 1996488704,
        "UserCanOverride": 1,
    },
    "Informations": {"IsDefaultTeam": False},
    "FilenameFilters": [],
    "Profiles": [],
}


class ControlError(ValueError):
    """A control request that cannot be applied; the text says why."""


def _read_json(path, default):
    try:
        with open(path, "r", encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return default


def _write_json(path, value):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=1, sort_keys=True)
    os.replace(tmp, path)


class Store:
    def __init__(self, data_dir):
        self.dir = data_dir
        os.makedirs(data_dir, exist_ok=True)
        self.lock = threading.RLock()
        self.accounts = _read_json(self._path("accounts.json"), {})
        self.sessions = _read_json(self._path("sessions.json"), {})
        self.service = _read_json(self._path("service.json"), {})
        self.service.setdefault("serverversion", SERVER_VERSION)
        self.service.setdefault("update", None)
        self.service.setdefault("forgotten", [])

    def _path(self, name):
        return os.path.join(self.dir, name)

    def save_accounts(self):
        with self.lock:
            _write_json(self._path("accounts.json"), self.accounts)

    def save_sessions(self):
        with self.lock:
            _write_json(self._path("sessions.json"), self.sessions)

    def save_service(self):
        with self.lock:
            _write_json(self._path("service.json"), self.service)

    # --- accounts ----------------------------------------------------------

    def account(self, login):
        return self.accounts.get(login)

    def account_by_hex(self, hex_login):
        try:
            login = bytes.fromhex(hex_login).decode("utf-8")
        except ValueError:
            return None
        return self.accounts.get(login)

    def put_account(self, fields):
        """Creates or modifies an account from a control request."""
        login = fields.get("login")
        if not isinstance(login, str) or not login:
            raise ControlError("login is required")
        with self.lock:
            acc = self.accounts.get(login)
            if acc is None:
                if not isinstance(fields.get("password"), str):
                    raise ControlError("password is required for a new account")
                acc = {"login": login, "login_hex": crypto.login_hex(login),
                       "device_pending": False, "identity_pending": False,
                       "not_finalised": False, "device_totp": False,
                       "validated_devices": [], "second_factor": False,
                       "identity_status": None, "identity_error": None,
                       "totp_secret": crypto.new_totp_secret(),
                       "shared_users": None, "content_password": None,
                       "company": "VornFiles Local",
                       "configuration": copy.deepcopy(DEFAULT_CONFIGURATION)}
            _apply(acc, fields)
            self.accounts[login] = acc
            self.save_accounts()
            return acc

    # --- sessions ----------------------------------------------------------

    def new_session(self, login, machine):
        sid = secrets.token_hex(24)
        with self.lock:
            self.sessions[sid] = {"login": login, "machine": machine,
                                  "noncevp": secrets.token_hex(32),
                                  "authenticated": False, "shared_ok": False,
                                  "nonce": None, "created": time.time()}
            self.save_sessions()
        return sid

    def session(self, sid):
        return self.sessions.get(sid) if sid else None

    def issue_nonce(self, sid):
        """A fresh nonce replaces the session's outstanding one; returns
        (nonce, whether an unused nonce was replaced)."""
        with self.lock:
            s = self.sessions[sid]
            replaced = s.get("nonce") is not None
            s["nonce"] = secrets.token_hex(32)
            return s["nonce"], replaced

    def take_nonce(self, sid):
        """The session's outstanding nonce, which can serve only once."""
        with self.lock:
            s = self.sessions.get(sid)
            if s is None:
                return None
            nonce, s["nonce"] = s.get("nonce"), None
            return nonce

    def update_session(self, sid, **changes):
        with self.lock:
            self.sessions[sid].update(changes)
            self.save_sessions()


def _apply(acc, fields):
    """Copies the control fields into the account."""
    flags = ("device_pending", "not_finalised", "device_totp",
             "second_factor")
    for key in flags:
        if key in fields:
            acc[key] = bool(fields[key])
    if "device" in fields:
        if fields["device"] not in ("validated", "pending"):
            raise ControlError('device must be "validated" or "pending"')
        acc["device_pending"] = fields["device"] == "pending"
    if "identity_pending" in fields:
        v = fields["identity_pending"]
        if v is True:
            v = 1002
        if v not in (False, None, 1002, 1003):
            raise ControlError("identity_pending must be false, true, 1002 or 1003")
        acc["identity_pending"] = v or False
    if "identity_status" in fields:
        acc["identity_status"] = fields["identity_status"]
        acc["identity_error"] = fields.get("identity_error")
    if fields.get("clear_devices"):
        acc["validated_devices"] = []
    if "totp_secret" in fields:
        acc["totp_secret"] = fields["totp_secret"]
    if isinstance(fields.get("password"), str):
        password = fields["password"]
        key = crypto.new_rsa_key()
        acc["proof"] = crypto.login_proof(acc["login_hex"], password)
        acc["public_key"] = crypto.b64(crypto.public_der(key))
        acc["key"] = crypto.encipher_private_key(key, password)
    if "shared_users" in fields:
        acc["shared_users"] = _shared_users(fields["shared_users"])
    if "content_password" in fields:
        acc["content_password"] = _content_password(fields["content_password"])
    if "company" in fields:
        acc["company"] = str(fields["company"])
    if "configuration" in fields:
        if not isinstance(fields["configuration"], dict):
            raise ControlError("configuration must be an object")
        acc["configuration"] = fields["configuration"]


def _shared_users(users):
    if users is None:
        return None
    if not isinstance(users, list):
        raise ControlError("shared_users must be a list or null")
    out = []
    for u in users:
        if not isinstance(u, dict) or not isinstance(u.get("login"), str):
            raise ControlError("each shared user needs a login")
        mode = u.get("authmode", "TOTP")
        entry = {"login": u["login"], "authmode": mode}
        if mode == "TOTP":
            entry["totp_secret"] = u.get("totp_secret") or crypto.new_totp_secret()
        else:
            if not isinstance(u.get("password"), str):
                raise ControlError("a shared user without TOTP needs a password")
            salt = bytes.fromhex(u["salt"]) if u.get("salt") else secrets.token_bytes(16)
            entry["salt"] = salt.hex()
            entry["proof"] = crypto.scrypt_hex(u["password"].encode("utf-8"),
                                               salt, crypto.PROOF_SCRYPT_N)
        out.append(entry)
    return out


def _strict_b64(text):
    return base64.b64decode(text, validate=True)


def _content_password(cp):
    if cp is None:
        return None
    if not isinstance(cp, dict) or not isinstance(cp.get("password"), str):
        raise ControlError("content_password needs a password")
    salt = bytes.fromhex(cp["salt"]) if cp.get("salt") else secrets.token_bytes(16)
    cost = int(cp.get("cost", 1024))
    # The material the check hands out is the one that protects the content
    # key: the password's key (PBKDF2 over password_salt) opens wrapped_key
    # with password_iv and password_tag (the additional data).
    try:
        password_salt = _strict_b64(cp["password_salt"]) if cp.get("password_salt") \
            else secrets.token_bytes(32)
        password_iv = _strict_b64(cp["password_iv"]) if cp.get("password_iv") \
            else secrets.token_bytes(12)
        password_tag = _strict_b64(cp["password_tag"]) if cp.get("password_tag") \
            else secrets.token_bytes(16)
        content_key = _strict_b64(cp["content_key"]) if cp.get("content_key") \
            else secrets.token_bytes(32)
    except ValueError:
        raise ControlError("content_password material must be Base64")
    if len(password_tag) != 16 or not password_iv or len(content_key) != 32:
        raise ControlError("content_password material has the wrong sizes")
    wrapped = crypto.wrap_content_key(cp["password"], password_salt, password_iv,
                                      password_tag, content_key)
    return {"contentname": cp.get("contentname"),
            "salt": salt.hex().upper(), "cost": cost,
            "hash": crypto.scrypt_hex(cp["password"].encode("utf-8"), salt,
                                      cost).upper(),
            "password_salt": crypto.b64(password_salt),
            "password_iv": crypto.b64(password_iv),
            "password_tag": crypto.b64(password_tag),
            "content_key": crypto.b64(content_key),
            "wrapped_key": crypto.b64(wrapped)}


def public_view(acc):
    """What the control interface shows of an account (no secrets but the
    TOTP seeds, which the tests need)."""
    view = {k: acc[k] for k in ("login", "login_hex", "public_key",
                                "totp_secret", "device_pending",
                                "identity_pending", "not_finalised",
                                "device_totp", "second_factor",
                                "validated_devices", "identity_status",
                                "company")}
    if acc["shared_users"] is not None:
        view["shared_users"] = [
            {k: u[k] for k in ("login", "authmode", "salt", "totp_secret") if k in u}
            for u in acc["shared_users"]]
    else:
        view["shared_users"] = None
    cp = acc["content_password"]
    view["content_password"] = None if cp is None else {
        k: cp[k] for k in ("contentname", "salt", "cost", "password_salt",
                           "password_iv", "password_tag", "content_key",
                           "wrapped_key")}
    view["configuration"] = acc["configuration"]
    return view
