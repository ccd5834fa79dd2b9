"""Sending profiles: saved, refused without the overwrite, replaced,
rendered the way the service renders them, and deleted."""

import json
import unittest

from .serviceclient import Client, start_module_service, stop_module_service

_tmp = _keys = _master = _server = None


def setUpModule():
    global _tmp, _keys, _master, _server
    _tmp, _keys, _master, _server = start_module_service("vornservice-profiles-")


def tearDownModule():
    stop_module_service(_tmp, _server)


def saved(name, overwrite="false", **changes):
    params = {"profilename": name, "profileoverwrite": overwrite,
              "candownload": "false", "canprint": "true",
              "enlistmentusers": '[{ "id" : 5, "canaddrights" : true, '
                                 '"username" : "b@vornfiles.test" }]',
              "printtext": '{ "Text" : "Imprimé", "Align" : 2 }',
              "watermark": "{}", "screenshothinder": '{ "Model" : 1 }'}
    params.update(changes)
    return {k: v for k, v in params.items() if v is not None}


class Profiles(unittest.TestCase):
    def client(self, login):
        _server.control("account", login=login, password="Pw-" + login)
        c = Client(_server, _master)
        c.sign_in(login, "Pw-" + login)
        return c

    def test_save_ask_overwrite_load_delete(self):
        c = self.client("prof@vornfiles.test")
        self.assertEqual(c.signed_call("/printer/saveprofile",
                                       saved("Équipe"))["status"], 0)
        again = c.signed_call("/printer/saveprofile",
                              saved("Équipe", canprint="false"))
        self.assertEqual(again, {"status": 1, "signature": again["signature"]})
        self.assertEqual(c.signed_call("/printer/saveprofile", saved(
            "Équipe", "true", canprint="false"))["status"], 0)
        listed = c.configuration()["configuration"]["Profiles"]
        self.assertEqual([p["ProfileName"] for p in listed], ["Équipe"])
        pid = listed[0]["ProfileID"]

        answer = c.signed_call("/printer/profile", {
            "profilename": "Équipe", "profileid": str(pid)})
        self.assertEqual(answer["status"], 0)
        self.assertIs(answer["canprint"], False)
        self.assertIs(answer["candownload"], False)
        self.assertEqual(json.loads(answer["enlistmentusers"]), [
            {"username": "b@vornfiles.test", "id": 5, "canAddRights": True}])
        self.assertEqual(json.loads(answer["printtext"]),
                         {"Text": "Imprimé", "TextAlign": 2})
        self.assertEqual(answer["watermark"], "{}")
        self.assertNotIn("watermarkimage", answer)

        # Another account sees none of it.
        other = self.client("other-prof@vornfiles.test")
        self.assertEqual(other.signed_call("/printer/profile", {
            "profilename": "Équipe", "profileid": str(pid)})["status"], 40)

        self.assertEqual(c.signed_call("/printer/deleteprofile", {
            "profilename": "Équipe", "profileid": str(pid)})["status"], 0)
        self.assertEqual(c.signed_call("/printer/deleteprofile", {
            "profilename": "Équipe", "profileid": str(pid)})["status"], 40)
        self.assertEqual(c.configuration()["configuration"]["Profiles"], [])

    def test_refusals(self):
        c = self.client("refuse-prof@vornfiles.test")
        for params in (saved(""), saved("x", overwrite="yes"),
                       saved("x", canprint="1"), saved("x", enlistmentusers="{}"),
                       saved("x", enlistmentusers='[{"username": "a"}]'),
                       saved("x", watermark="[]"), saved("x", printtext=None),
                       saved("x", candownload=None)):
            with self.subTest(params=params):
                if "printtext" not in params:
                    # An option text may be absent; a right may not.
                    self.assertEqual(c.signed_call("/printer/saveprofile",
                                                   params)["status"], 0)
                    continue
                answer = c.signed_call("/printer/saveprofile", params)
                self.assertEqual(answer["status"], 2, answer)
                self.assertIn("error", answer)
        self.assertEqual(c.signed_call("/printer/profile", {
            "profilename": "x", "profileid": "abc"})["status"], 2)
        self.assertEqual(c.call("/printer/saveprofile", saved("y"))["status"], 12)

    def test_answer_override_applies_once(self):
        c = self.client("over-prof@vornfiles.test")
        c.signed_call("/printer/saveprofile", saved("P"))
        pid = c.configuration()["configuration"]["Profiles"][0]["ProfileID"]
        _server.control("profiles/answer", login="over-prof@vornfiles.test",
                        set={"canprint": "true"}, remove=["enlistmentusers"])
        ask = {"profilename": "P", "profileid": str(pid)}
        answer = c.signed_call("/printer/profile", ask)
        self.assertEqual(answer["canprint"], "true")
        self.assertNotIn("enlistmentusers", answer)
        self.assertIs(c.signed_call("/printer/profile", ask)["canprint"], True)


if __name__ == "__main__":
    unittest.main()
