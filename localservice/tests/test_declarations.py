"""Reservation and declaration of documents: what the service accepts,
refuses and keeps for a test to read back."""

import base64
import json
import os
import unittest
import urllib.error

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding

from .serviceclient import Client, start_module_service, stop_module_service

_tmp = _keys = _master = _server = None

PASSWORD_MATERIAL = {
    name: "eA==" for name in (
        "content_password_crypted", "content_password_crypted_iv",
        "content_password_crypted_tag", "content_password_salt",
        "content_password_iv", "content_password_tag",
        "content_password_hash", "content_password_iterations")}


def setUpModule():
    global _tmp, _keys, _master, _server
    _tmp, _keys, _master, _server = start_module_service("vornservice-declarations-")


def tearDownModule():
    stop_module_service(_tmp, _server)


def declaration(contentname, **changes):
    params = {"securitymode": "0", "contentname": contentname,
              "title": "Rapport été", "description": "", "version": "1.0",
              "tags": '["a","b\\"c"]', "downloadable": "true",
              "printable": "false", "trackdata": "false",
              "forbidreading": "false",
              "users": '[{"username":"demo@vornfiles.test","id":-1}]',
              "savelocal": "true", "sendmail": "false",
              "period": '["1700000000", "1700086400"]',
              "index": base64.b64encode(b"\xff\x02\x00\x00\x00\x00").decode(),
              "files_infos": '[{"offset":17,"hash":""}]',
              "hmac": base64.b64encode(b"h" * 32).decode()}
    params.update(changes)
    return {k: v for k, v in params.items() if v is not None}


class Documents(unittest.TestCase):
    def client(self, login):
        _server.control("account", login=login, password="Pw-" + login)
        c = Client(_server, _master)
        c.sign_in(login, "Pw-" + login)
        return c

    def reserve(self, client, kind="0"):
        answer = client.signed_call("/printer/reservedocument",
                                    {"type": kind})
        self.assertEqual(answer["status"], 0, answer)
        return answer["contentname"]

    def document(self, name):
        return _server.control("declarations", contentname=name)["document"]

    def test_reservation_gives_a_new_name_with_the_company(self):
        c = self.client("res@vornfiles.test")
        answer = c.signed_call("/printer/reservedocument", {"type": "0"})
        self.assertEqual(answer["status"], 0)
        self.assertRegex(answer["contentname"], r"\A[0-9a-f]{32}\Z")
        self.assertEqual(answer["company"], "VornFiles Local")
        self.assertIsInstance(answer["companyid"], int)
        self.assertNotEqual(self.reserve(c), answer["contentname"])
        doc = self.document(answer["contentname"])
        self.assertEqual((doc["owner"], doc["type"], doc["declarations"]),
                         ("res@vornfiles.test", 0, []))
        self.assertEqual(self.document(self.reserve(c, "1"))["type"], 1)

    def test_reservation_refusals(self):
        c = self.client("resno@vornfiles.test")
        self.assertEqual(c.signed_call("/printer/reservedocument",
                                       {"type": "7"})["status"], 2)
        self.assertEqual(c.signed_call("/printer/reservedocument")["status"], 2)
        unsigned = c.call("/printer/reservedocument", {"type": "0"})
        self.assertEqual(unsigned["status"], 12)  # no nonce fetched

    def test_answer_override_applies_once(self):
        c = self.client("over@vornfiles.test")
        _server.control("declarations/answer", call="reservedocument",
                        set={"companyid": "12"}, remove=["company"])
        answer = c.signed_call("/printer/reservedocument", {"type": "0"})
        self.assertEqual(answer["companyid"], "12")
        self.assertNotIn("company", answer)
        answer = c.signed_call("/printer/reservedocument", {"type": "0"})
        self.assertIsInstance(answer["companyid"], int)

    def test_declaration_is_kept_with_its_parameters(self):
        c = self.client("decl@vornfiles.test")
        name = self.reserve(c)
        params = declaration(name)
        self.assertEqual(c.signed_call("/printer/updatedocument",
                                       params)["status"], 0)
        doc = self.document(name)
        self.assertEqual(len(doc["declarations"]), 1)
        self.assertEqual(doc["declarations"][0]["params"], params)
        self.assertIsNone(doc["container"])
        self.assertEqual(json.loads(doc["declarations"][0]["params"]["tags"]),
                         ["a", 'b"c'])

    def test_declaration_refusals(self):
        c = self.client("refuse@vornfiles.test")
        other = self.client("other@vornfiles.test")
        name = self.reserve(c)
        cases = [
            (other, declaration(name), 30),
            (c, declaration("0" * 32), 30),
            (c, declaration("../x"), 2),
            (c, declaration(name, savelocal=None, sendmail=None), 31),
            (c, declaration(name, tags="[a]"), 2),
            (c, declaration(name, users='{"username":"x"}'), 2),
            (c, declaration(name, period='["1", "x"]'), 2),
            (c, declaration(name, files_infos='[{"offset":"1"}]'), 2),
            (c, declaration(name, index="@@"), 2),
            (c, declaration(name, printable="yes"), 2),
            (c, declaration(name, securitymode="4"), 2),
            (c, declaration(name, hmac=None), 2),
            (c, declaration(name, securitymode="1"), 2),
            (c, declaration(name, securitymode="2",
                            content_password_salt="eA=="), 2),
        ]
        for client, params, status in cases:
            with self.subTest(params=params, status=status):
                answer = client.signed_call("/printer/updatedocument", params)
                self.assertEqual(answer["status"], status, answer)
                self.assertIn("error", answer)
        self.assertEqual(self.document(name)["declarations"], [])

    def test_password_material_is_needed_once(self):
        c = self.client("pw@vornfiles.test")
        name = self.reserve(c)
        first = declaration(name, securitymode="1", **PASSWORD_MATERIAL)
        again = declaration(name, securitymode="1")
        for params in (first, again):
            self.assertEqual(c.signed_call("/printer/updatedocument",
                                           params)["status"], 0)
        self.assertEqual(len(self.document(name)["declarations"]), 2)

    def test_uploaded_container_is_declared_without_savelocal(self):
        c = self.client("up@vornfiles.test")
        name = self.reserve(c)
        path = os.path.join(_tmp, "data", "uploads", name + ".vorn")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"container")
        answer = c.signed_call("/printer/updatedocument",
                               declaration(name, savelocal=None,
                                           sendmail=None))
        self.assertEqual(answer["status"], 0, answer)
        self.assertEqual(self.document(name)["container"], path)

    def test_another_client_wraps_the_owners_keys_anew(self):
        # Another computer of the owner, signed in with the password, declares
        # over the latest declaration: the same content keys for the owner,
        # under new padding; the other parameters as given.
        login = "rewrap@vornfiles.test"
        c = self.client(login)
        name = self.reserve(c)
        oaep = padding.OAEP(mgf=padding.MGF1(hashes.SHA256()),
                            algorithm=hashes.SHA256(), label=None)
        public = c.user_key.public_key()
        keys = {"aeskey": b"a" * 32, "hmackey": b"h" * 32}
        users = [{"username": login, "id": -1, "children": [
            {"username": "lu@vornfiles.test", "id": 7}],
            **{k: base64.b64encode(public.encrypt(v, oaep)).decode()
               for k, v in keys.items()}}]
        self.assertEqual(c.signed_call("/printer/updatedocument", declaration(
            name, users=json.dumps(users)))["status"], 0)
        before = json.loads(self.document(name)["declarations"][-1]["params"]["users"])
        _server.control("declarations/add", contentname=name,
                        params={"printable": "true"},
                        owner_password="Pw-" + login)
        latest = self.document(name)["declarations"][-1]["params"]
        self.assertEqual(latest["printable"], "true")
        after = json.loads(latest["users"])
        self.assertEqual(after[0]["children"], before[0]["children"])
        for member, plain in keys.items():
            self.assertNotEqual(after[0][member], before[0][member])
            self.assertEqual(c.user_key.decrypt(
                base64.b64decode(after[0][member]), oaep), plain)
        # Refused: a password that does not open the owner's key, or a
        # document whose owner's record holds no keys.
        for args in ({"owner_password": "wrong"},
                     {"owner_password": 3}):
            with self.assertRaises(urllib.error.HTTPError) as caught:
                _server.control("declarations/add", contentname=name,
                                params={}, **args)
            self.assertEqual(caught.exception.code, 400)
            caught.exception.close()
        bare = self.reserve(c)
        self.assertEqual(c.signed_call("/printer/updatedocument",
                                       declaration(bare))["status"], 0)
        with self.assertRaises(urllib.error.HTTPError) as caught:
            _server.control("declarations/add", contentname=bare, params={},
                            owner_password="Pw-" + login)
        self.assertEqual(caught.exception.code, 400)
        caught.exception.close()
        self.assertEqual(len(self.document(name)["declarations"]), 2)
        self.assertEqual(len(self.document(bare)["declarations"]), 1)


if __name__ == "__main__":
    unittest.main()
