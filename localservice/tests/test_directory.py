"""The directory calls: pages, sources, groups, search and sort, tags,
groups and completion, and what they refuse."""

import unittest
import urllib.error

from .serviceclient import Client, start_module_service, stop_module_service

DEMO = ("demo@vornfiles.test", "Demo-Password-1")

_tmp = _master = _server = None


def setUpModule():
    global _tmp, _master, _server
    _tmp, _, _master, _server = start_module_service("vornservice-test-")


def tearDownModule():
    stop_module_service(_tmp, _server)


def page(c, search="", source=7, group=-1, sort="lastname", direction="asc", start=0, limit=50):
    return c.signed_call("/printer/directorycontacts", {
        "search": search, "source": str(source), "group": str(group), "sort": sort,
        "direction": direction, "start": str(start), "limit": str(limit)})


class Directory(unittest.TestCase):
    def setUp(self):
        _server.control("directory", reset=True)
        self.c = Client(_server, _master)
        self.c.sign_in(*DEMO)

    def test_pages_cover_the_directory_once_in_order(self):
        first = page(self.c)
        self.assertEqual(first["status"], 0, first)
        total = first["total"]
        self.assertGreaterEqual(total, 300)
        seen = []
        for start in range(0, total, 50):
            answer = page(self.c, start=start)
            self.assertLessEqual(len(answer["data"]), 50)
            seen += [row["Identifier"] for row in answer["data"]]
        self.assertEqual(len(seen), total)
        self.assertEqual(len(set(seen)), total)
        again = page(self.c, start=0)
        self.assertEqual([r["Identifier"] for r in again["data"]], seen[:50])
        desc = page(self.c, sort="identifier", direction="desc")
        addresses = [r["Identifier"] for r in desc["data"]]
        self.assertEqual(addresses, sorted(addresses, key=str.casefold, reverse=True))

    def test_sources_groups_and_search_filter(self):
        personal = page(self.c, source=1, limit=100)
        self.assertTrue(all("1" in r["Sources"].split(",") or r["Sources"] == "-1"
                            for r in personal["data"]))
        self.assertTrue(any(r["Sources"] == "-1" for r in personal["data"]))
        team = page(self.c, source=2, limit=100)
        self.assertEqual(team["total"], 60)
        self.assertTrue(all(r["sameteam"] and r["samecompany"] for r in team["data"]))
        group = page(self.c, group=302)
        self.assertEqual(group["total"], 12)
        self.assertTrue(all("302" in r["Groups"].split(",") for r in group["data"]))
        # Accents and case do not matter to the search.
        found = page(self.c, search="ELODIE")
        self.assertGreater(found["total"], 0)
        self.assertTrue(all("lodie" in (r.get("FirstName", "") + r["Identifier"]).lower()
                            for r in found["data"]))
        self.assertEqual(page(self.c, group=-1, search="zzz-nobody")["total"], 0)

    def test_refused_queries(self):
        for change in ({"limit": 0}, {"limit": 101}, {"start": -1}, {"sort": "age"},
                       {"direction": "up"}, {"group": 999}, {"source": 8}):
            answer = page(self.c, **change)
            self.assertNotEqual(answer["status"], 0, change)
            self.assertIn("error", answer)

    def test_directories_and_visibility(self):
        answer = self.c.signed_call("/printer/directories", {})
        dirs = answer["directories"]
        self.assertEqual(set(dirs), {"personal", "team", "company"})
        self.assertEqual(dirs["team"]["name"], "Ventes")
        self.assertIn("_Ventes", [g["label"] for g in dirs["company"]["groups"]])
        _server.control("directory", visible=[1, 4])
        answer = self.c.signed_call("/printer/directories", {})
        self.assertEqual(set(answer["directories"]), {"personal", "company"})
        self.assertEqual(page(self.c, source=2)["total"], 0)
        self.assertNotEqual(self.c.signed_call("/printer/userfromgroup", {"groupid": "202"})["status"], 0)

    def test_tags_addresses_and_groups(self):
        tag = self.c.signed_call("/printer/userfromtag", {"tagorusername": "Juristes"})
        self.assertEqual(tag["status"], 0, tag)
        self.assertEqual(len(tag["users"]), 6)
        self.assertTrue(all({"username", "id"} <= set(u) for u in tag["users"]))
        one = self.c.signed_call("/printer/userfromtag", {"tagorusername": "x@exemple.fr"})
        self.assertEqual([u["username"] for u in one["users"]], ["x@exemple.fr"])
        for text in ("", "   "):
            answer = self.c.signed_call("/printer/userfromtag", {"tagorusername": text})
            self.assertNotEqual(answer["status"], 0, text)
        # An unknown tag is answered with nobody, not with a text of its own.
        nobody = self.c.signed_call("/printer/userfromtag", {"tagorusername": "jean dupont"})
        self.assertEqual((nobody["status"], nobody["users"]), (0, []), nobody)
        self.assertNotIn("error", nobody)
        team = self.c.signed_call("/printer/userfromgroup", {"groupid": "201"})
        names = [u["username"] for u in team["users"]]
        self.assertEqual(len(names), 61)
        self.assertIn(DEMO[0], names)
        for bad in ("", "abc", "777"):
            self.assertNotEqual(
                self.c.signed_call("/printer/userfromgroup", {"groupid": bad})["status"], 0, bad)

    def test_recipient_sources_say_who_may_be_made_private(self):
        # The same "sources" as the directory pages: a colleague listed in the
        # company's directory cannot be made private, an address no directory
        # holds can, a contact of the personal directory alone is private.
        rows = {r["Identifier"]: r["Sources"] for start in range(0, 350, 50)
                for r in page(self.c, start=start)["data"]}
        colleague = next(a for a, s in rows.items() if "4" in s.split(","))
        personal = next(a for a, s in rows.items() if s == "-1")
        for address, expected in ((colleague, rows[colleague]), (personal, "-1"),
                                  ("nouveau.venu@ailleurs.test", "-2")):
            answer = self.c.signed_call("/printer/userfromtag", {"tagorusername": address})
            self.assertEqual([u.get("sources") for u in answer["users"]], [expected], address)
        team = self.c.signed_call("/printer/userfromgroup", {"groupid": "202"})
        self.assertTrue(team["users"])
        self.assertTrue(all(u["sources"] not in ("-1", "-2") for u in team["users"]), team)

    def test_recipients_are_marked_as_the_directory_knows_them(self):
        # A tag's, an address's and a group's recipients carry whether they
        # are of the caller's company and team, as the directory's pages
        # do, and the company check says the same; "marks" false leaves the
        # marks out of every answer.
        rows = {r["Identifier"]: r for start in range(0, 350, 50)
                for r in page(self.c, start=start)["data"]}
        team = next(a for a, r in rows.items() if r["sameteam"])
        colleague = next(a for a, r in rows.items() if r["samecompany"] and not r["sameteam"])
        outside = next(a for a, r in rows.items() if not r["samecompany"])
        cases = ((team, True, True), (colleague, True, False), (outside, False, False),
                 ("nouveau.venu@ailleurs.test", False, False), (DEMO[0], True, True))
        for address, company, same_team in cases:
            with self.subTest(address=address):
                answer = self.c.signed_call("/printer/userfromtag", {"tagorusername": address})
                self.assertEqual([(u["samecompany"], u["sameteam"]) for u in answer["users"]],
                                 [(company, same_team)])
                check = self.c.signed_call("/printer/isfromsamecompany", {"username": address})
                self.assertEqual(check["status"], 0 if company else 20, check)
        group = self.c.signed_call("/printer/userfromgroup", {"groupid": "201"})
        self.assertTrue(all(u["samecompany"] and u["sameteam"] for u in group["users"]))
        tag = self.c.signed_call("/printer/userfromtag", {"tagorusername": "presse"})
        self.assertTrue(all(not u["samecompany"] for u in tag["users"]))

        _server.control("directory", marks=False)
        answers = (self.c.signed_call("/printer/userfromtag", {"tagorusername": team})["users"]
                   + self.c.signed_call("/printer/userfromgroup", {"groupid": "201"})["users"]
                   + page(self.c)["data"])
        self.assertTrue(answers)
        self.assertFalse([u for u in answers if "samecompany" in u or "sameteam" in u])
        with self.assertRaises(urllib.error.HTTPError):
            _server.control("directory", marks="no")

    def test_completion(self):
        answer = self.c.signed_call("/printer/completeuser", {"input": "dupont"})
        users = answer["userFromDirectories"]
        self.assertTrue(0 < len(users) <= 10)
        self.assertTrue(all("dupont" in u["Identifier"] for u in users))
        _server.control("directory", completion="users")
        answer = self.c.signed_call("/printer/completeuser", {"input": "dupont"})
        self.assertNotIn("userFromDirectories", answer)
        self.assertTrue(all(isinstance(u, str) for u in answer["users"]))

    def test_unsigned_call_is_refused(self):
        answer = self.c.call("/printer/directorycontacts", {"search": "a"})
        self.assertNotEqual(answer.get("status"), 0)


if __name__ == "__main__":
    unittest.main()
