"""The service calls under "/v1": identity, authentication, configuration.

Each handler takes a Call (the decoded request) and returns the answer
object; the server signs it. A ServiceError becomes an answer with a
non-zero "status" and an "error" text.
"""

import functools
import hmac
import re

from . import crypto
from .protocol import canonical_text
from .recipientkeys import RecipientKeys
from .store import Store

# Statuses of this service besides the identity ones the client knows.
ST_BAD_TOTP = 1            # device TOTP refused (sent without "error")
ST_BAD_REQUEST = 2
ST_UNKNOWN_SESSION = 10
ST_BAD_SIGNATURE = 11
ST_BAD_NONCE = 12
ST_NOT_SIGNED_IN = 13
ST_BAD_PROOF = 14
ST_OTHER_COMPANY = 20
ST_BAD_LOGIN = 1001
ST_BAD_SECOND_FACTOR = 1013
ST_NO_CERTIFICATES = 1020


class ServiceError(Exception):
    def __init__(self, status, text=None):
        super().__init__(text)
        self.status = status
        self.text = text


class Call:
    """One decoded request: the path after "/v1", headers by lower-case
    name, the form (or query) parameters."""

    def __init__(self, method, path, headers, params):
        self.method = method
        self.path = path
        self.headers = headers
        self.params = params

    def param(self, name):
        value = self.params.get(name)
        if value is None:
            raise ServiceError(ST_BAD_REQUEST,
                               "Requête incomplète : paramètre %s absent." % name)
        return value


def _same(a, b):
    return hmac.compare_digest(a.encode("utf-8"), b.encode("utf-8"))


class Service:
    def __init__(self, store: Store, service_key, master_key):
        from . import declarations, directory
        from . import declarations, documents
        from . import profiles
        self.store = store
        self.key = service_key
        pub = crypto.b64(crypto.public_der(service_key))
        self.publickey_answer = {
            "publickey": pub,
            "masterkeysignature": crypto.b64(
                crypto.pss_sign(master_key, pub.encode("ascii"))),
        }
        from . import transfers, uploads
        self.recipient_keys = RecipientKeys(self)
        self.routes = [
            ("GET", r"/publickey", self.publickey, False),
            ("GET", r"/nonce", self.nonce, True),
            ("*", r"/account/vornpass/identity/pki/(.*)", self.identity_pki, True),
            ("*", r"/account/vornpass/identity/([^/]*)/([^/]*)((?:/[^/]*)*)",
             self.identity, True),
            ("POST", r"/account/vornpass/authenticate/([^/]*)/([^/]*)",
             self.authenticate, True),
            ("POST", r"/account/vornpass/share-account/authenticate-from-native",
             self.shared_login, True),
            ("POST", r"/account/vornpass/verify-totp", self.verify_totp, True),
            ("GET", r"/account/vornpass/forgotten-password-request/([^/]*)",
             self.forgotten_password, True),
            ("GET", r"/account/vornpass/authorizedCA", self.authorized_ca, True),
            ("POST", r"/printer/checkpassword", self.check_password, True),
            ("POST", r"/printer/isfromsamecompany", self.same_company, True),
            ("POST", r"/printer/configuration/([^/]*)", self.configuration, True),
            ("GET", r"/printer/updatePrinter", self.update_check, True),
            *transfers.routes(self),
            *[(m, p, functools.partial(f, self), True) for m, p, f in declarations.ROUTES],
            *[(m, p, functools.partial(f, self), True) for m, p, f in directory.ROUTES],
            *[(m, p, functools.partial(f, self), True) for m, p, f in documents.ROUTES],
            *[(m, p, functools.partial(f, self), True) for m, p, f in profiles.ROUTES],
            ("PUT", r"/printer/uploadvornchunked/([^/]*)", uploads.route(self), True),
            ("POST", r"/printer/enlistmentuserkeys",
             self.recipient_keys.enlistment_user_keys, True),
        ]
        self.routes = [(m, re.compile(p + r"\Z"), f, s)
                       for m, p, f, s in self.routes]

    def route(self, method, path):
        """(handler, match, signed answer) or None."""
        for m, rx, fn, signed in self.routes:
            match = rx.match(path)
            if match and (m == "*" or m == method):
                return fn, match, signed
        return None

    # --- request checks ----------------------------------------------------

    def _session(self, call):
        sid = call.headers.get("session", "")
        session = self.store.session(sid)
        if session is None:
            raise ServiceError(ST_UNKNOWN_SESSION,
                               "Session inconnue ou expirée.")
        return sid, session

    def _verify(self, call, use_nonce=True, sign_string=""):
        """Checks the request signature against the caller's key; returns
        (session id, session, account)."""
        sid, session = self._session(call)
        nonce = self.store.take_nonce(sid) if use_nonce else ""
        if use_nonce and not nonce:
            raise ServiceError(ST_BAD_NONCE,
                               "Requête rejouée ou sans nonce valide.")
        acc = self.store.account(session["login"])
        sig = call.params.get("signature")
        if acc is None or sig is None:
            raise ServiceError(ST_BAD_SIGNATURE,
                               "Signature de la requête absente ou non valide.")
        text = canonical_text(call.params, call.headers, nonce, sign_string)
        try:
            sig_bytes = crypto.unb64(sig)
        except ValueError:
            sig_bytes = b""
        pub = crypto.load_public_der(crypto.unb64(acc["public_key"]))
        if not crypto.pss_verify(pub, sig_bytes, text):
            raise ServiceError(ST_BAD_SIGNATURE,
                               "Signature de la requête absente ou non valide.")
        return sid, session, acc

    def _signed_in(self, call, use_nonce=True, sign_string=""):
        sid, session, acc = self._verify(call, use_nonce, sign_string)
        if not session["authenticated"] or (
                acc["shared_users"] is not None and not session["shared_ok"]):
            raise ServiceError(ST_NOT_SIGNED_IN, "Authentification requise.")
        return sid, session, acc

    # --- calls -------------------------------------------------------------

    def publickey(self, call, m):
        answer = dict(self.publickey_answer)
        answer["serverversion"] = self.store.service["serverversion"]
        return answer

    def nonce(self, call, m):
        sid, _ = self._session(call)
        nonce, replaced = self.store.issue_nonce(sid)
        call.log["nonce_replaced"] = replaced
        return {"status": 0, "nonce": nonce}

    def identity(self, call, m):
        hex_login, machine, rest = m.group(1), m.group(2), m.group(3)
        tail = rest.split("/")[1:]
        if tail and tail[-1] == "mail":
            call.log["mail"] = True
            tail = tail[:-1]
        if len(tail) > 1:
            raise ServiceError(ST_BAD_REQUEST, "Requête invalide.")
        acc = self.store.account_by_hex(hex_login)
        if acc is None or hex_login != acc["login_hex"]:
            raise ServiceError(ST_BAD_LOGIN, "Identifiant ou mot de passe incorrect.")
        if call.method == "POST":
            # Newer clients prove the password and send the code as "totp".
            digest = call.params.get("passwordDigest", "")
            if not _same(digest, acc["proof"]):
                raise ServiceError(ST_BAD_LOGIN,
                                   "Identifiant ou mot de passe incorrect.")
            code = call.params.get("totp", "")
        elif self.store.service["serverversion"] < "2.2.1":
            # Clients of older services send no password proof and put the
            # code in the path; the password then only opens the key.
            code = tail[0] if tail else ""
        else:
            raise ServiceError(ST_BAD_REQUEST,
                               "Requête invalide : preuve du mot de passe absente.")
        if acc["identity_status"]:
            raise ServiceError(acc["identity_status"], acc["identity_error"])
        if acc["not_finalised"]:
            return {"status": 2002}
        if acc["identity_pending"]:
            return {"status": acc["identity_pending"]}
        if acc["device_pending"]:
            return {"status": 1004}
        if acc["device_totp"] and machine not in acc["validated_devices"]:
            return {"status": 1010}
        if acc["second_factor"]:
            if not code:
                return {"status": 1012}
            if not crypto.totp_ok(acc["totp_secret"], code):
                raise ServiceError(ST_BAD_SECOND_FACTOR,
                                   "Le code de vérification est incorrect.")
        sid = self.store.new_session(acc["login"], machine)
        answer = {"status": 0, "session": sid,
                  "noncevp": self.store.session(sid)["noncevp"]}
        answer.update(acc["key"])
        return answer

    def identity_pki(self, call, m):
        raise ServiceError(ST_NO_CERTIFICATES,
                           "La connexion par certificat n'est pas disponible.")

    def authenticate(self, call, m):
        hex_login, machine = m.group(1), m.group(2)
        sid, session, acc = self._verify(call, use_nonce=False,
                                         sign_string=hex_login + "/" + machine)
        if hex_login != acc["login_hex"] or machine != session["machine"]:
            raise ServiceError(ST_BAD_REQUEST,
                               "La session ne correspond pas à ce compte.")
        noncevp = session.get("noncevp")
        try:
            proof = crypto.unb64(call.param("signaturevp"))
        except ValueError:
            proof = b""
        pub = crypto.load_public_der(crypto.unb64(acc["public_key"]))
        if not noncevp or not crypto.pss_verify(pub, proof,
                                                noncevp.encode("utf-8")):
            raise ServiceError(ST_BAD_SIGNATURE,
                               "Preuve d'identité non valide.")
        if not _same(call.params.get("passwordDigest", ""), acc["proof"]):
            raise ServiceError(ST_BAD_PROOF, "Mot de passe incorrect.")
        self.store.update_session(sid, authenticated=True, noncevp=None,
                                  contentname=call.params.get("contentname"))
        answer = {"status": 0}
        cp = acc["content_password"]
        if cp is not None and cp["contentname"] in (
                None, call.params.get("contentname")):
            answer.update({"securitymode": 1,
                           "content_hash_salt": cp["salt"],
                           "content_scrypt_iterations": cp["cost"]})
        if acc["shared_users"] is not None:
            answer["shared_account"] = True
            users = []
            for u in acc["shared_users"]:
                entry = {"login": u["login"], "authmode": u["authmode"]}
                if "salt" in u:
                    entry["salt"] = u["salt"]
                users.append(entry)
            answer["shared_users"] = users
        return answer

    def shared_login(self, call, m):
        sid, session, acc = self._verify(call)
        if not session["authenticated"] or acc["shared_users"] is None:
            raise ServiceError(ST_NOT_SIGNED_IN, "Authentification requise.")
        login, code = call.param("user"), call.param("code")
        for u in acc["shared_users"]:
            if u["login"] != login:
                continue
            if u["authmode"] == "TOTP":
                ok = crypto.totp_ok(u["totp_secret"], code)
            else:
                ok = _same(code, u["proof"])
            if not ok:
                break
            self.store.update_session(sid, shared_ok=True, shared_user=login)
            return {"status": 0}
        raise ServiceError(ST_BAD_PROOF,
                           "Utilisateur ou code d'accès incorrect.")

    def verify_totp(self, call, m):
        code = call.param("code")
        machine = call.param("access_point")
        if "certThumbprint" in call.params:
            raise ServiceError(ST_NO_CERTIFICATES,
                               "La connexion par certificat n'est pas disponible.")
        acc = self.store.account(call.param("email"))
        if acc is None:
            raise ServiceError(ST_BAD_REQUEST, "Compte inconnu.")
        if not crypto.totp_ok(acc["totp_secret"], code):
            raise ServiceError(ST_BAD_TOTP)
        with self.store.lock:
            if machine not in acc["validated_devices"]:
                acc["validated_devices"].append(machine)
            self.store.save_accounts()
        return {"status": 0}

    def forgotten_password(self, call, m):
        hex_name = m.group(1)
        try:
            name = bytes.fromhex(hex_name).decode("utf-8")
        except ValueError:
            name = None
        with self.store.lock:
            self.store.service["forgotten"].append(
                {"login_hex": hex_name, "login": name,
                 "known": name in self.store.accounts,
                 "time": call.log["arrival"]})
            self.store.save_service()
        # Same answer for unknown names: nothing tells which accounts exist.
        return {"status": 0}

    def authorized_ca(self, call, m):
        return {"status": 0,
                "authorities": list(self.store.service.get("authorities", []))}

    def check_password(self, call, m):
        sid, session, acc = self._signed_in(call)
        cp = acc["content_password"]
        content = call.param("contentid")
        digest = call.param("passwordHash")
        if cp is None or cp["contentname"] not in (None, content) \
                or not _same(digest, cp["hash"]):
            raise ServiceError(ST_BAD_PROOF, "Le mot de passe est incorrect.")
        return {"status": 0, "password_salt": cp["password_salt"],
                "password_iv": cp["password_iv"],
                "password_tag": cp["password_tag"]}

    def same_company(self, call, m):
        sid, session, acc = self._signed_in(call)
        # The name as given: trimming is the client's task.
        from . import directory
        call.log["params"] = {"username": call.param("username")}
        same, _ = directory.belonging(self.store, acc, call.param("username"))
        if not same:
            raise ServiceError(ST_OTHER_COMPANY,
                               "Ce destinataire n'appartient pas à votre société.")
        return {"status": 0}

    def configuration(self, call, m):
        hex_login = m.group(1)
        sid, session, acc = self._signed_in(call, sign_string=hex_login)
        if hex_login != acc["login_hex"]:
            raise ServiceError(ST_BAD_REQUEST,
                               "La session ne correspond pas à ce compte.")
        return {"status": 0, "configuration": acc["configuration"]}

    def update_check(self, call, m):
        answer = {"status": 0}
        update = self.store.service.get("update")
        if update:
            answer["updateVersion"] = update.get("version")
            if update.get("url"):
                answer["updateURL"] = update["url"]
            if update.get("text") is not None:
                answer["updateText"] = update["text"]
        return answer
