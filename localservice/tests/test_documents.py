"""Documents already sent: the stored options of one and the account's
list, both read from what the declarations left."""

import unittest

from .serviceclient import Client, start_module_service, stop_module_service
from .test_declarations import PASSWORD_MATERIAL, declaration

_tmp = _keys = _master = _server = None


def setUpModule():
    global _tmp, _keys, _master, _server
    _tmp, _keys, _master, _server = start_module_service("vornservice-documents-")


def tearDownModule():
    stop_module_service(_tmp, _server)


USERS = ('[{"username":"%s","id":-1,"aeskey":"QUVT","hmackey":"SE1B",'
         '"children":[{"username":"r@vornfiles.test","id":4,'
         '"aeskey":"eHg=","hmackey":"eXk=","children":[]}]}]')


class Documents(unittest.TestCase):
    def client(self, login):
        _server.control("account", login=login, password="Pw-" + login)
        c = Client(_server, _master)
        c.sign_in(login, "Pw-" + login)
        return c

    def declared(self, client, login, **changes):
        name = client.signed_call("/printer/reservedocument",
                                  {"type": "0"})["contentname"]
        params = declaration(name, users=USERS % login, **changes)
        self.assertEqual(client.signed_call("/printer/updatedocument",
                                            params)["status"], 0)
        return name

    def security(self, client, name, retrieve="false"):
        return client.signed_call("/printer/documentsecurity",
                                  {"contentname": name,
                                   "retrievekey": retrieve})

    def test_options_follow_the_latest_declaration(self):
        login = "opt@vornfiles.test"
        c = self.client(login)
        name = self.declared(c, login)
        self.assertEqual(c.signed_call("/printer/updatedocument", declaration(
            name, users=USERS % login, version="2.0", printable="true",
            securitymode="1", **PASSWORD_MATERIAL))["status"], 0)
        answer = self.security(c, name)
        self.assertEqual(answer["status"], 0, answer)
        self.assertEqual((answer["title"], answer["version"],
                          answer["tags"], answer["printable"],
                          answer["downloadable"], answer["securitymode"],
                          answer["period"]),
                         ("Rapport été", "2.0", ["a", 'b"c'], True, True, 1,
                          ["1700000000", "1700086400"]))
        self.assertIsInstance(answer["companyid"], int)
        # Keys stay out of the recipients and out of an answer not asking.
        owner = answer["users"][0]
        self.assertNotIn("aeskey", owner)
        self.assertNotIn("aeskey", owner["children"][0])
        self.assertNotIn("hmac", answer)
        self.assertNotIn("content_password_crypted", answer)
        # Each recipient, at any depth, says whether it is of the caller's
        # company and team: the caller is; r@, whom no account or
        # directory holds, is not.
        self.assertEqual((owner["samecompany"], owner["sameteam"]), (True, True))
        self.assertEqual((owner["children"][0]["samecompany"],
                          owner["children"][0]["sameteam"]), (False, False))

        keyed = self.security(c, name, "true")
        self.assertEqual((keyed["aeskey"], keyed["hmackey"], keyed["hmac"]),
                         ("QUVT", "SE1B", declaration(name)["hmac"]))
        self.assertEqual(keyed["content_password_tag"], "eA==")

    def test_refusals(self):
        c = self.client("secno@vornfiles.test")
        other = self.client("secother@vornfiles.test")
        name = self.declared(c, "secno@vornfiles.test")
        undeclared = c.signed_call("/printer/reservedocument",
                                   {"type": "0"})["contentname"]
        for client, params, status in [
                (other, {"contentname": name, "retrievekey": "false"}, 30),
                (c, {"contentname": undeclared, "retrievekey": "false"}, 30),
                (c, {"contentname": name, "retrievekey": "yes"}, 2),
                (c, {"contentname": name}, 2),
                (c, {"contentname": "../x", "retrievekey": "true"}, 2)]:
            with self.subTest(params=params):
                answer = client.signed_call("/printer/documentsecurity",
                                            params)
                self.assertEqual(answer["status"], status, answer)
        self.assertEqual(c.call("/printer/documentsecurity",
                                {"contentname": name,
                                 "retrievekey": "false"})["status"], 12)

    def test_list_holds_the_accounts_declared_print_documents(self):
        login = "list@vornfiles.test"
        c = self.client(login)
        empty = c.signed_call("/printer/documentlist")
        self.assertEqual((empty["status"], empty["contents"]), (0, []))
        first = self.declared(c, login)
        c.signed_call("/printer/reservedocument", {"type": "0"})
        transfer = c.signed_call("/printer/reservedocument",
                                 {"type": "1"})["contentname"]
        c.signed_call("/printer/updatedocument", declaration(transfer))
        self.client("list2@vornfiles.test")
        added = _server.control("documents/add", login=login, title="Ancien",
                                version="3.0", created=1600000000,
                                modified=1600003600)["contentname"]
        _server.control("documents/add", login="list2@vornfiles.test",
                        title="Autre")
        contents = c.signed_call("/printer/documentlist")["contents"]
        self.assertEqual([row["contentname"] for row in contents],
                         [first, added])
        self.assertEqual(sorted(contents[1]),
                         ["contentname", "creation", "modification", "title",
                          "version"])
        self.assertEqual((contents[1]["title"], contents[1]["version"]),
                         ("Ancien", "3.0"))
        self.assertRegex(contents[1]["creation"],
                         r"\A\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\Z")

    def test_declaration_made_elsewhere(self):
        login = "elsewhere@vornfiles.test"
        c = self.client(login)
        name = self.declared(c, login)
        _server.control("declarations/add", contentname=name,
                        params={"printable": "true", "title": "Autre"})
        declarations = _server.control(
            "declarations", contentname=name)["document"]["declarations"]
        self.assertEqual(len(declarations), 2)
        # The rest as the latest declaration had it, keys included.
        answer = self.security(c, name, "true")
        self.assertEqual((answer["printable"], answer["title"],
                          answer["aeskey"], answer["version"]),
                         (True, "Autre", "QUVT", "1.0"))
        for params in ({"printable": True}, None):
            with self.subTest(params=params):
                with self.assertRaises(Exception):
                    _server.control("declarations/add", contentname=name,
                                    params=params)
        # Whole: those parameters alone, nothing kept of the latest.
        first = declarations[0]["params"]
        _server.control("declarations/add", contentname=name, params=first, whole=True)
        _server.control("declarations/add", contentname=name,
                        params={"extra": "x"}, whole=False)
        _server.control("declarations/add", contentname=name, params=first, whole=True)
        declarations = _server.control(
            "declarations", contentname=name)["document"]["declarations"]
        self.assertEqual(len(declarations), 5)
        self.assertEqual(declarations[-1]["params"], first)
        self.assertIn("extra", declarations[-2]["params"])
        with self.assertRaises(Exception):
            _server.control("declarations/add", contentname=name, params=first, whole="yes")

    def test_addresses_given_back_in_other_capitals(self):
        login = "Casse@vornfiles.test"
        c = self.client(login)
        name = self.declared(c, login)

        def names():
            return [(u["username"], [k["username"] for k in u["children"]])
                    for u in self.security(c, name)["users"]]
        try:
            for case, reader in (("upper", "R@VORNFILES.TEST"),
                                 ("lower", "r@vornfiles.test"),
                                 (None, "r@vornfiles.test")):
                with self.subTest(case=case):
                    _server.control("documents/addresses", case=case)
                    # The caller's own address stays as declared.
                    self.assertEqual(names(), [(login, [reader])])
        finally:
            _server.control("documents/addresses", case=None)
        with self.assertRaises(Exception):
            _server.control("documents/addresses", case="title")

    def test_answer_override_applies_once(self):
        c = self.client("dover@vornfiles.test")
        _server.control("documents/answer", call="documentlist",
                        set={"contents": {"x": 1}})
        self.assertEqual(c.signed_call("/printer/documentlist")["contents"],
                         {"x": 1})
        self.assertEqual(c.signed_call("/printer/documentlist")["contents"],
                         [])
        # Answers left alone before the change applies.
        _server.control("documents/answer", call="documentlist",
                        set={"contents": {"x": 2}}, skip=1)
        self.assertEqual([c.signed_call("/printer/documentlist")["contents"]
                          for _ in range(3)], [[], {"x": 2}, []])


if __name__ == "__main__":
    unittest.main()
