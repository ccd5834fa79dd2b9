"""The recipients' keys call: what it answers, what it refuses, and the
private keys it keeps for the tests."""

import base64
import json
import unittest

from cryptography.hazmat.primitives import serialization

from .serviceclient import Client, start_module_service, stop_module_service

DEMO = ("demo@vornfiles.test", "Demo-Password-1")
PATH = "/printer/enlistmentuserkeys"

_tmp = _master = _server = None


def setUpModule():
    global _tmp, _master, _server
    _tmp, _, _master, _server = start_module_service("vornservice-test-")
    _server.control("recipientkeys", bits=1024)


def tearDownModule():
    stop_module_service(_tmp, _server)


class RecipientKeys(unittest.TestCase):
    def setUp(self):
        self.c = Client(_server, _master)
        self.c.sign_in(*DEMO)

    def ask(self, names, temp="true"):
        return self.c.signed_call(PATH, {"users": json.dumps(names),
                                         "getIsTempID": temp})

    def test_accounts_guests_and_temporary_identities(self):
        _server.control("recipient", username="pk@x.fr", account=True,
                        padding="PKCS1", lang="es")
        answer = self.ask([DEMO[0], "pk@x.fr", "guest@x.fr"])
        self.assertEqual(answer["status"], 0, answer)
        users = {u["username"]: u for u in answer["users"]}
        self.assertEqual(set(users), {DEMO[0], "pk@x.fr", "guest@x.fr"})
        demo = _server.control("account", login=DEMO[0])["account"]
        self.assertEqual(users[DEMO[0]]["publickey"], demo["public_key"])
        self.assertEqual(users["pk@x.fr"]["padding"], "PKCS1")
        self.assertEqual(users["pk@x.fr"]["lang"], "es")
        self.assertFalse(users["pk@x.fr"]["istempidentity"])
        self.assertNotIn("publickeytemp", users["pk@x.fr"])
        guest = users["guest@x.fr"]
        self.assertTrue(guest["istempidentity"])
        self.assertNotIn("padding", guest)
        # The private keys in the data folder match what was answered.
        rec = _server.control("recipient", username="guest@x.fr")["recipient"]
        for file_member, answer_member in (("private_key_file", "publickey"),
                                           ("private_key_temp_file", "publickeytemp")):
            with open(rec[file_member], "rb") as f:
                key = serialization.load_pem_private_key(f.read(), None)
            der = key.public_key().public_bytes(
                serialization.Encoding.DER,
                serialization.PublicFormat.SubjectPublicKeyInfo)
            self.assertEqual(base64.b64encode(der).decode(), guest[answer_member])
        # Without temporary identities asked for, the guest gets none; its
        # record and keys stay the same.
        again = self.ask(["guest@x.fr"], temp="false")["users"][0]
        self.assertFalse(again["istempidentity"])
        self.assertNotIn("publickeytemp", again)
        self.assertEqual(again["publickey"], guest["publickey"])
        self.assertEqual(again["id"], guest["id"])

    def test_demo_colleagues_hold_accounts(self):
        # The demo's company colleagues answer as account holders; an
        # address outside the company still gets a temporary identity.
        from localservice.vornlocal import directory
        colleague = next(c["address"] for c in directory.CONTACTS
                         if directory.COMPANY in c["sources"])
        outsider = next(c["address"] for c in directory.CONTACTS
                        if directory.COMPANY not in c["sources"])
        users = {u["username"]: u for u in self.ask([colleague, outsider])["users"]}
        self.assertFalse(users[colleague]["istempidentity"])
        self.assertNotIn("publickeytemp", users[colleague])
        self.assertTrue(users[outsider]["istempidentity"])

    def test_omitted_and_overridden_members(self):
        _server.control("recipient", username="gone@x.fr", omit=True)
        _server.control("recipient", username="odd@x.fr",
                        override={"id": "7", "lang": None, "extra": 1})
        users = self.ask(["gone@x.fr", "odd@x.fr"])["users"]
        self.assertEqual([u["username"] for u in users], ["odd@x.fr"])
        self.assertEqual(users[0]["id"], "7")
        self.assertEqual(users[0]["extra"], 1)

    def test_refused_requests(self):
        cases = [
            ("21 names", {"users": json.dumps(["n%d@x.fr" % i for i in range(21)]),
                          "getIsTempID": "false"}),
            ("not JSON", {"users": "[a@x.fr]", "getIsTempID": "false"}),
            ("not names", {"users": json.dumps([1, 2]), "getIsTempID": "false"}),
            ("no flag", {"users": "[]"}),
            ("bad flag", {"users": "[]", "getIsTempID": "yes"}),
        ]
        for name, params in cases:
            with self.subTest(name):
                answer = self.c.signed_call(PATH, params)
                self.assertEqual(answer["status"], 2, answer)
                self.assertIsInstance(answer["error"], str)
        # Unsigned: refused before anything is read.
        answer = self.c.call(PATH, {"users": "[]", "getIsTempID": "false"})
        self.assertNotEqual(answer["status"], 0)
        # An empty list is a valid request.
        answer = self.ask([])
        self.assertEqual((answer["status"], answer["users"]), (0, []))

if __name__ == "__main__":
    unittest.main()
