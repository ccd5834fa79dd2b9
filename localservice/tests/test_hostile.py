import json
import unittest

from .serviceclient import Client, answer_verifies, start_module_service, stop_module_service

_tmp = _master = _server = None


def setUpModule():
    global _tmp, _master, _server
    _tmp, _, _master, _server = start_module_service("vornservice-hostile-")


def tearDownModule():
    stop_module_service(_tmp, _server)


class Forgeries(unittest.TestCase):
    def setUp(self):
        self.client = Client(_server, _master)
        self.client.get_server_key()

    def tearDown(self):
        _server.control("forge/clear")

    def last_entry(self, path):
        entries = [e for e in _server.control("log")["requests"]
                   if e["path"] == path]
        return entries[-1]

    def test_signed_answer_replaces_the_service_answer(self):
        _server.control("forge", path="/v1/printer/updatePrinter",
                        answer={"status": 7, "error": ""})
        status, text = self.client.raw("/printer/updatePrinter")
        self.assertEqual(status, 200)
        self.assertTrue(answer_verifies(self.client.server_key, text))
        self.assertIn('"status":7,"error":""', text)
        self.assertEqual(self.last_entry("/v1/printer/updatePrinter")["forged"],
                         "answer")

    def test_nesting_and_times(self):
        _server.control("forge", path="/v1/publickey", nest=1000, times=1)
        _, text = self.client.raw("/publickey")
        self.assertTrue(text.startswith('{"status":0,"data":' + "[" * 1000))
        self.assertTrue(text.endswith("]" * 1000 + "}"))
        # The rule ran out: the service answers again.
        _, text = self.client.raw("/publickey")
        self.assertIn('"publickey"', text)

    def test_nested_recipients_are_signed(self):
        _server.control("forge", path="/v1/printer/userfromtag", users=3,
                        answer={"status": 0, "company": "C"}, times=1)
        _, text = self.client.raw("/printer/userfromtag")
        self.assertTrue(answer_verifies(self.client.server_key, text))
        users = json.loads(text)["users"]
        for _ in range(3):
            self.assertEqual(len(users), 1)
            users = users[0]["children"]
        self.assertEqual(users, [])
        self.assertIn('"company":"C"', text)

    def test_sized_answer_is_streamed_whole(self):
        for declare in (True, False):
            _server.control("forge", path="/v1/nonce", size=300000,
                            declare=declare)
            status, text = self.client.raw("/nonce")
            self.assertEqual(status, 200)
            self.assertEqual(len(text), 300000)
            self.assertTrue(text.startswith('{"status":0,"padding":"aaa'))
            self.assertEqual(self.last_entry("/v1/nonce")["bytes_sent"], 300000)

    def test_bad_rules_are_refused(self):
        for args in ({"path": "nope", "body": "x"}, {"path": "/v1/x"}):
            with self.assertRaises(Exception):
                _server.control("forge", **args)


if __name__ == "__main__":
    unittest.main()
