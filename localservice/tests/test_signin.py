import base64
import hashlib
import json
import os
import re
import threading
import time
import unittest
import urllib.error
import urllib.request

from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

from .serviceclient import (MACHINE, Client, Server, answer_verifies,
                            hexlogin, make_keys, pss, start_module_service,
                            stop_module_service)

DEMO = ("demo@vornfiles.test", "Demo-Password-1")

_tmp = _keys = _master = _server = None


def setUpModule():
    global _tmp, _keys, _master, _server
    _tmp, _keys, _master, _server = start_module_service("vornservice-test-")


def tearDownModule():
    stop_module_service(_tmp, _server)


class ServiceTest(unittest.TestCase):
    def client(self):
        return Client(_server, _master)

    def account(self, login, **fields):
        fields.setdefault("password", "Secret-" + login)
        return _server.control("account", login=login, **fields)["account"]


class KeysAndAnswers(ServiceTest):
    def test_make_keys_writes_the_three_files_once(self):
        with open(os.path.join(_keys, "master_public.b64")) as f:
            line = f.read()
        self.assertEqual(len(line), 393)
        self.assertTrue(line.endswith("\n"))
        self.assertEqual(len(base64.b64decode(line)), 294)
        before = {n: os.path.getmtime(os.path.join(_keys, n))
                  for n in os.listdir(_keys)}
        make_keys(_keys)
        after = {n: os.path.getmtime(os.path.join(_keys, n))
                 for n in os.listdir(_keys)}
        self.assertEqual(before, after)

    def test_service_key_is_signed_by_the_master_key(self):
        c = self.client()
        doc = c.get_server_key()        # raises when the signature is wrong
        self.assertGreaterEqual(doc["serverversion"], "2.2.1")

    def test_signature_member_is_escaped_and_covers_the_rest(self):
        c = self.client()
        c.get_server_key()
        # Sign-in answers hold plenty of text; collect a few signatures so
        # that some contain "/".
        seen_slash = False
        for _ in range(6):
            status, text = c.raw("/account/vornpass/identity/%s/%s"
                                 % (hexlogin("nobody@x.test"), MACHINE),
                                 {"passwordDigest": "00"})
            raw_sig = re.search(r'"signature":"([^"]*)"', text).group(1)
            self.assertNotRegex(raw_sig, r"(?<!\\)/")
            seen_slash |= "\\/" in raw_sig
            self.assertTrue(answer_verifies(c.server_key, text))
            self.assertFalse(answer_verifies(
                c.server_key, text.replace('"status":1001', '"status":1002')))
        self.assertTrue(seen_slash)

    def test_error_text_is_raw_utf8(self):
        c = self.client()
        c.get_server_key()
        _, text = c.raw("/account/vornpass/identity/%s/%s"
                        % (hexlogin("nobody@x.test"), MACHINE),
                        {"passwordDigest": "00"})
        self.assertIn("Identifiant ou mot de passe incorrect.", text)
        self.assertNotIn("\\u", text)


class SignIn(ServiceTest):
    def test_demo_account_signs_in_and_loads_its_configuration(self):
        c = self.client()
        answer = c.sign_in(*DEMO)
        self.assertNotIn("shared_account", answer)
        self.assertNotIn("securitymode", answer)
        conf = c.configuration()
        self.assertEqual(conf["status"], 0)
        options = conf["configuration"]["Options"]
        self.assertEqual(options["PeriodDuration"], 30)
        self.assertEqual(options["DocumentQuality"], 210)
        self.assertIn("IsFreeAccount", options)
        self.assertIn("MaxUploadSize64", options)
        for group in ("Watermark", "TextPrint", "InfoFilter"):
            self.assertIsInstance(conf["configuration"][group], dict)
        update = c.call("/printer/updatePrinter")
        self.assertNotIn("updateVersion", update)

    def test_hand_written_canonical_texts_are_accepted(self):
        c = self.client()
        c.sign_in(*DEMO)
        hl = hexlogin(DEMO[0])

        def text_for(nonce):
            # The sign string comes first, keys sort without regard to case.
            return (hl + "&appname=VornFiles Printer&appversion=2.2.9"
                    "&nonce=" + nonce + "&platform=Linux&session="
                    + c.session)
        n = c.fetch_nonce()
        sig = base64.b64encode(c.user_key.sign(
            text_for(n).encode(), pss(), hashes.SHA256())).decode()
        answer = c.call("/printer/configuration/" + hl, {"signature": sig})
        self.assertEqual(answer["status"], 0)

        # A parameter with a capital and one with an accent in its value:
        # "Zone" sorts after "session", values are signed unencoded.
        n = c.fetch_nonce()
        text = ("appname=VornFiles Printer&appversion=2.2.9"
                "&nonce=%s&platform=Linux&session=%s"
                "&username= Dé moi&Zone=a b&c=" % (n, c.session))
        sig = base64.b64encode(c.user_key.sign(
            text.encode(), pss(), hashes.SHA256())).decode()
        answer = c.call("/printer/isfromsamecompany",
                        {"username": " Dé moi", "Zone": "a b&c=",
                         "signature": sig})
        # Accepted signature; the (unknown) recipient is then refused.
        self.assertEqual(answer["status"], 20, answer)

    def test_bad_requests_are_refused(self):
        c = self.client()
        c.sign_in(*DEMO)
        hl = hexlogin(DEMO[0])
        replayed = c.signed_params({}, sign_string=hl)
        self.assertEqual(c.call("/printer/configuration/" + hl, replayed)["status"], 0)

        def tampered():
            params = c.signed_params({"contentid": "A", "passwordHash": "00"})
            params["contentid"] = "B"
            return params

        # Each case gets its parameters (and so its nonce) just before its
        # request: the service keeps only the latest nonce of a session.
        cases = [
            ("nonce reused", "/printer/configuration/" + hl,
             lambda: replayed, 12),
            ("no nonce fetched", "/printer/configuration/" + hl,
             lambda: {"signature": replayed["signature"]}, 12),
            ("parameter changed", "/printer/checkpassword", tampered, 11),
            ("wrong sign string", "/printer/configuration/" + hl,
             lambda: c.signed_params({}, sign_string="other"), 11),
            ("superseded nonce", "/printer/configuration/" + hl,
             lambda: (c.signed_params({}, sign_string=hl), c.fetch_nonce())[0],
             11),
        ]
        for name, path, params, status in cases:
            with self.subTest(name):
                answer = c.call(path, params())
                self.assertEqual(answer["status"], status, answer)
                self.assertIsInstance(answer["error"], str)

        stranger = self.client()
        stranger.server_key = c.server_key
        stranger.session = "no-such-session"
        answer = stranger.call("/nonce")
        self.assertNotIn("nonce", answer)
        self.assertEqual(answer["status"], 10)

    def test_authentication_checks_both_proofs(self):
        c = self.client()
        c.identity(*DEMO)
        good_vp = c.noncevp
        c.noncevp = "not-the-issued-nonce"
        self.assertEqual(c.authenticate(DEMO[1])["status"], 11)
        c.noncevp = good_vp
        self.assertEqual(c.authenticate("wrong password")["status"], 14)
        self.assertEqual(c.authenticate(DEMO[1])["status"], 0)
        # The identity nonce serves once.
        self.assertEqual(c.authenticate(DEMO[1])["status"], 11)

    def test_signed_calls_need_an_authenticated_session(self):
        c = self.client()
        c.identity(*DEMO)
        self.assertEqual(c.configuration()["status"], 13)

    def test_identity_statuses(self):
        cases = [
            ({"not_finalised": True}, 2002),
            ({"identity_pending": True}, 1002),
            ({"identity_pending": 1003}, 1003),
            ({"device": "pending"}, 1004),
            ({"device_totp": True}, 1010),
            ({"second_factor": True}, 1012),
            ({"identity_status": 1005, "identity_error": "Compte bloqué."}, 1005),
        ]
        for fields, status in cases:
            with self.subTest(fields=fields):
                login = "status%d@x.test" % status
                self.account(login, **fields)
                answer = self.client().identity(login, "Secret-" + login,
                                                mail=True)
                self.assertEqual(answer["status"], status)
                self.assertNotIn("session", answer)
                self.assertNotIn("privatekey", answer)
        self.assertEqual(self.client().identity("status1005@x.test",
                                                "Secret-status1005@x.test")
                         ["error"], "Compte bloqué.")

    def test_wrong_password_and_unknown_login_give_no_key(self):
        self.account("known@x.test")
        # Without the password proof (the form of older services) no key
        # is handed out by a current service either.
        answer = self.client().identity("known@x.test", "", post=False)
        self.assertEqual(answer["status"], 2)
        self.assertNotIn("privatekey", answer)
        for login, password in (("known@x.test", "bad"),
                                ("unknown@x.test", "Secret-unknown@x.test"),
                                ("KNOWN@x.test", "Secret-known@x.test")):
            with self.subTest(login=login, password=password):
                answer = self.client().identity(login, password)
                self.assertEqual(answer["status"], 1001)
                self.assertNotIn("privatekey", answer)

    def test_validation_by_mail_then_sign_in(self):
        login = "pending@x.test"
        self.account(login, device="pending")
        c = self.client()
        self.assertEqual(c.identity(login, "Secret-" + login, mail=True)["status"], 1004)
        self.account(login, device="validated")
        self.assertEqual(c.identity(login, "Secret-" + login)["status"], 0)

    def test_password_change_replaces_the_key(self):
        login = "change@x.test"
        first = self.account(login)["public_key"]
        second = self.account(login, password="New-Password-2")["public_key"]
        self.assertNotEqual(first, second)
        c = self.client()
        c.sign_in(login, "New-Password-2")
        self.assertEqual(c.configuration()["status"], 0)


class Totp(ServiceTest):
    def test_device_totp(self):
        login = "device@x.test"
        self.account(login, device_totp=True)
        c = self.client()
        self.assertEqual(c.identity(login, "Secret-" + login)["status"], 1010)
        code = _server.control("totp", login=login)["code"]
        wrong = "%06d" % ((int(code) + 500000) % 1000000)
        for given, status in ((wrong, 1), (code, 0)):
            with self.subTest(code=given):
                answer = c.call("/account/vornpass/verify-totp",
                                {"code": given, "email": login,
                                 "access_point": MACHINE}, check=False)
                self.assertEqual(answer["status"], status)
                self.assertNotIn("error", answer)
        self.assertEqual(c.identity(login, "Secret-" + login)["status"], 0)

    def test_second_factor_in_form_and_in_path(self):
        login = "twofactor@x.test"
        self.account(login, second_factor=True)
        code = _server.control("totp", login=login)["code"]
        wrong = "%06d" % ((int(code) + 500000) % 1000000)
        for post, version in ((True, "2.4.0"), (False, "2.2.0")):
            with self.subTest(post=post):
                _server.control("server", serverversion=version)
                self.addCleanup(_server.control, "server",
                                serverversion="2.4.0")
                c = self.client()
                a = c.identity(login, "Secret-" + login, totp=wrong, post=post)
                self.assertEqual(a["status"], 1013)
                self.assertTrue(a["error"])
                a = c.identity(login, "Secret-" + login, totp=code, post=post)
                self.assertEqual(a["status"], 0)


class SharedAccount(ServiceTest):
    def test_people_choose_who_they_are(self):
        login = "shared@x.test"
        acc = self.account(login, shared_users=[
            {"login": "anna", "authmode": "PASSWORD", "password": "anna-pw"},
            {"login": "bob", "authmode": "TOTP"}])
        c = self.client()
        answer = c.sign_in(login, "Secret-" + login)
        self.assertIs(answer["shared_account"], True)
        people = {u["login"]: u for u in answer["shared_users"]}
        self.assertEqual(people["bob"], {"login": "bob", "authmode": "TOTP"})
        self.assertEqual(people["anna"]["authmode"], "PASSWORD")
        salt = bytes.fromhex(people["anna"]["salt"])
        self.assertEqual(acc["shared_users"][0]["salt"], people["anna"]["salt"])

        self.assertEqual(c.configuration()["status"], 13)

        anna_proof = hashlib.scrypt(b"anna-pw", salt=salt, n=16384, r=8, p=1,
                                    dklen=32).hex()
        bob_code = _server.control("totp", login=login, user="bob")["code"]
        path = "/account/vornpass/share-account/authenticate-from-native"
        for user, code, status in (("anna", "0" * 64, 14),
                                   ("carol", anna_proof, 14),
                                   ("bob", bob_code, 0),
                                   ("anna", anna_proof, 0)):
            with self.subTest(user=user):
                answer = c.signed_call(path, {"user": user, "code": code})
                self.assertEqual(answer["status"], status)
        self.assertEqual(c.configuration()["status"], 0)


class ContentPassword(ServiceTest):
    def test_check_password(self):
        login = "content@x.test"
        self.account(login, content_password={
            "password": "Content-Pass", "cost": 1024, "contentname": "DOC1",
            "password_salt": base64.b64encode(b"s" * 32).decode(),
            "password_iv": base64.b64encode(b"i" * 12).decode(),
            "password_tag": base64.b64encode(b"t" * 16).decode()})
        c = self.client()
        self.assertNotIn("securitymode", c.sign_in(login, "Secret-" + login))
        c.identity(login, "Secret-" + login)
        answer = c.authenticate("Secret-" + login, contentname="DOC1")
        self.assertEqual(answer["securitymode"], 1)
        self.assertEqual(answer["content_scrypt_iterations"], 1024)
        salt = bytes.fromhex(answer["content_hash_salt"])
        digest = hashlib.scrypt(b"Content-Pass", salt=salt, n=1024, r=8,
                                p=1, dklen=32).hex().upper()
        cases = [("DOC1", digest.lower(), 14), ("DOC2", digest, 14),
                 ("DOC1", "00" * 32, 14), ("DOC1", digest, 0)]
        for content, given, status in cases:
            with self.subTest(content=content, digest=given[:8]):
                answer = c.signed_call("/printer/checkpassword",
                                       {"contentid": content,
                                        "passwordHash": given})
                self.assertEqual(answer["status"], status)
        self.assertEqual(base64.b64decode(answer["password_salt"]), b"s" * 32)
        self.assertEqual(base64.b64decode(answer["password_iv"]), b"i" * 12)
        self.assertEqual(base64.b64decode(answer["password_tag"]), b"t" * 16)

    def test_material_opens_the_content_key(self):
        # The material the check hands out is tied to a key: the password's
        # PBKDF2 key opens the wrapped content key with it, and nothing else does.
        login = "material@x.test"
        key = bytes(range(32))
        acc = self.account(login, content_password={
            "password": "Content-Pass", "cost": 1024,
            "content_key": base64.b64encode(key).decode()})
        cp = acc["content_password"]
        c = self.client()
        c.sign_in(login, "Secret-" + login)
        c.identity(login, "Secret-" + login)
        c.authenticate("Secret-" + login)
        digest = hashlib.scrypt(b"Content-Pass", salt=bytes.fromhex(cp["salt"]),
                                n=1024, r=8, p=1, dklen=32).hex().upper()
        answer = c.signed_call("/printer/checkpassword",
                               {"contentid": "", "passwordHash": digest})
        self.assertEqual(answer["status"], 0, answer)
        salt = base64.b64decode(answer["password_salt"], validate=True)
        iv = base64.b64decode(answer["password_iv"], validate=True)
        aad = base64.b64decode(answer["password_tag"], validate=True)
        wrapped = base64.b64decode(cp["wrapped_key"], validate=True)
        for password, opens in (("Content-Pass", True), ("Content-Pas", False)):
            k = hashlib.pbkdf2_hmac("sha256", password.encode(), salt, 10000, 32)
            if opens:
                self.assertEqual(AESGCM(k).decrypt(iv, wrapped, aad), key)
            else:
                with self.assertRaises(InvalidTag):
                    AESGCM(k).decrypt(iv, wrapped, aad)
        # Another last byte: one that is changed whatever the random material holds.
        with self.assertRaises(InvalidTag):
            AESGCM(hashlib.pbkdf2_hmac("sha256", b"Content-Pass", salt, 10000, 32)).decrypt(
                iv, wrapped, aad[:-1] + bytes([aad[-1] ^ 1]))

    def test_material_that_is_not_base64_is_refused(self):
        with self.assertRaises(Exception):
            self.account("badmaterial@x.test", content_password={
                "password": "Content-Pass", "password_tag": "not base64!"})


class ExactNamesAndAuthorities(ServiceTest):
    def test_recipient_name_is_not_trimmed(self):
        self.account("colleague@x.test")
        c = self.client()
        c.sign_in(*DEMO)
        for name, status in (("colleague@x.test", 0), (" colleague@x.test", 20),
                             ("colleague@x.test ", 20)):
            with self.subTest(name=repr(name)):
                answer = c.signed_call("/printer/isfromsamecompany", {"username": name})
                self.assertEqual(answer["status"], status, answer)

    def test_authority_list_is_the_one_set(self):
        c = self.client()
        c.sign_in(*DEMO)
        self.assertEqual(c.call("/account/vornpass/authorizedCA")["authorities"], [])
        _server.control("authorities", authorities=["CN=Test CA", "CN=Other"])
        try:
            answer = c.call("/account/vornpass/authorizedCA")
            self.assertEqual(answer["authorities"], ["CN=Test CA", "CN=Other"])
        finally:
            _server.control("authorities", authorities=[])
        with self.assertRaises(Exception):
            _server.control("authorities", authorities="CN=Test CA")


class ControlInterface(ServiceTest):
    def test_update_offer_and_its_download(self):
        payload = b"installer bytes"
        _server.control("update", version="2.3.0", text="Nouvelle version",
                        file_name="VornFilesPrinter-2.3.0.pkg",
                        file_b64=base64.b64encode(payload).decode())
        try:
            answer = self.client().call("/printer/updatePrinter", check=False)
            self.assertEqual(answer["updateVersion"], "2.3.0")
            self.assertEqual(answer["updateText"], "Nouvelle version")
            with urllib.request.urlopen(answer["updateURL"], timeout=10) as r:
                self.assertEqual(r.read(), payload)
        finally:
            _server.control("update")
        self.assertNotIn("updateVersion",
                         self.client().call("/printer/updatePrinter", check=False))

    def test_update_file_served_a_byte_at_a_time(self):
        def serve(rule):
            # The rule's "name" is no keyword of Server.control.
            request = urllib.request.Request(
                _server.base + "/_control/update/serve",
                data=json.dumps(rule).encode(), method="POST")
            with urllib.request.urlopen(request, timeout=30) as r:
                return json.loads(r.read())

        payload = bytes(range(40))
        _server.control("update", version="2.3.0",
                        file_name="trickle.pkg",
                        file_b64=base64.b64encode(payload).decode())
        try:
            serve({"name": "trickle.pkg", "mode": "trickle",
                   "interval": 0.05})
            url = _server.base + "/downloads/trickle.pkg"
            start = time.monotonic()
            with urllib.request.urlopen(url, timeout=10) as r:
                # The head comes at once, with the whole length.
                self.assertLess(time.monotonic() - start, 1.0)
                self.assertEqual(r.headers["Content-Length"], "40")
                pieces = []
                while True:
                    piece = r.read1(1024)
                    if not piece:
                        break
                    pieces.append(piece)
            self.assertEqual(b"".join(pieces), payload)
            # One byte a time, paced: never all at once.
            self.assertGreaterEqual(len(pieces), 20)
            self.assertGreaterEqual(time.monotonic() - start, 39 * 0.05 * 0.9)
            with self.assertRaises(Exception):
                serve({"name": "trickle.pkg", "mode": "trickle",
                       "interval": 0})
        finally:
            _server.control("update/serve/clear")
            _server.control("update")

    def test_forgotten_password_is_recorded(self):
        name = "Zoé@x.test"
        c = self.client()
        answer = c.call("/account/vornpass/forgotten-password-request/"
                        + hexlogin(name), check=False)
        self.assertEqual(answer["status"], 0)
        seen = _server.control("forgotten")["requests"]
        self.assertIn(name, [r["login"] for r in seen])
        self.assertIn("5A6FC3A9", [r["login_hex"][:8] for r in seen])

    def test_injected_failures(self):
        c = self.client()
        _server.control("fail", path="/v1/printer/updatePrinter", status=503,
                        times=1)
        self.assertEqual(c.raw("/printer/updatePrinter")[0], 503)
        self.assertEqual(c.raw("/printer/updatePrinter")[0], 200)
        # Requests let through before the rule hits.
        _server.control("fail", path="/v1/printer/updatePrinter", status=503,
                        times=1, skip=2)
        self.assertEqual([c.raw("/printer/updatePrinter")[0]
                          for _ in range(4)], [200, 200, 503, 200])

        # A refusal in the service's own signed words, under a 4xx.
        c.get_server_key()
        _server.control("fail", path="/v1/printer/updatePrinter", status=403,
                        answer={"status": 7, "error": "Refusé."}, times=1)
        status, text = c.raw("/printer/updatePrinter")
        self.assertEqual(status, 403)
        self.assertTrue(answer_verifies(c.server_key, text))
        self.assertEqual(json.loads(text)["error"], "Refusé.")
        self.assertEqual(c.raw("/printer/updatePrinter")[0], 200)

        _server.control("fail", path="/v1/printer/updatePrinter", hang=True)
        result = {}

        def hung():
            try:
                c.raw("/printer/updatePrinter")
                result["outcome"] = "answered"
            except Exception as e:  # the connection is dropped
                result["outcome"] = type(e).__name__
        t = threading.Thread(target=hung, daemon=True)
        t.start()
        t.join(0.5)
        self.assertTrue(t.is_alive())
        _server.control("fail/clear")
        self.assertEqual(c.raw("/printer/updatePrinter")[0], 200)

    def test_request_log_shows_overlapping_signed_requests(self):
        a, b = self.client(), self.client()
        a.sign_in(*DEMO)
        b.sign_in(*DEMO)
        _server.control("log/clear")
        # Long enough that the second thread's call arrives while the first
        # is held, even on a loaded machine.
        _server.control("fail", path="/v1/printer/configuration/", delay=2.0)
        try:
            a.configuration()                   # alone
            threads = [threading.Thread(target=x.configuration) for x in (a, b)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
        finally:
            _server.control("fail/clear")
        log = _server.control("log")["requests"]
        confs = [e for e in log if e["path"].startswith("/v1/printer/configuration/")]
        self.assertEqual(len(confs), 3)
        self.assertTrue(all(e["signed"] and e["finish"] >= e["arrival"] + 1.99
                            for e in confs))
        # The first call ran alone among these three (a request an earlier test
        # left hanging may still overlap it, so its own flag is not asserted).
        self.assertLessEqual(confs[0]["finish"], min(confs[1]["arrival"], confs[2]["arrival"]))
        self.assertEqual([e["overlapped"] for e in confs[1:]], [True, True])

    def test_control_errors(self):
        req = urllib.request.Request(_server.base + "/_control/account",
                                     data=json.dumps({"login": "x@y"}).encode(),
                                     method="POST")
        with self.assertRaises(urllib.error.HTTPError) as e:
            urllib.request.urlopen(req, timeout=10)
        self.assertEqual(e.exception.code, 400)


class Lifecycle(unittest.TestCase):
    def test_stops_on_sigterm_and_keeps_its_state(self):
        data = os.path.join(_tmp, "lifecycle")
        s = Server(_keys, data)
        try:
            s.control("account", login="kept@x.test", password="Kept-1")
        finally:
            start = time.time()
            self.assertEqual(s.stop(), 0)
            self.assertLess(time.time() - start, 5)
        s = Server(_keys, data, demo=False)
        try:
            c = Client(s, _master)
            c.sign_in("kept@x.test", "Kept-1")
            self.assertEqual(c.configuration()["status"], 0)
        finally:
            s.stop()


if __name__ == "__main__":
    unittest.main()
