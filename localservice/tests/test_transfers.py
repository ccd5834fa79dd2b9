"""Transfers: uploads whose requests carry one to twenty units, and the
declaration checked against its index and the container received. Bodies,
headers and indexes are framed here from the protocol."""

import base64
import hashlib
import http.client
import json
import os
import struct
import unittest

from cryptography.hazmat.primitives import hashes

from .serviceclient import Client, start_module_service, stop_module_service, pss

DEMO = ("demo@vornfiles.test", "Demo-Password-1")
UNIT = 4000000

_tmp = _keys = _master = _server = None


def setUpModule():
    global _tmp, _keys, _master, _server
    _tmp, _keys, _master, _server = start_module_service("vornservice-transfer-")


def tearDownModule():
    stop_module_service(_tmp, _server)


def text(value):
    data = value.encode("utf-8")
    return struct.pack("<I", len(data)) + data


def bodies(container, signature, units):
    """Request bodies taking the given numbers of units, the last one the
    rest of the container."""
    count = -(-len(container) // UNIT)
    out, index = [], 0
    for n in units:
        last = index + n >= count
        data = container[index * UNIT:None if last else (index + n) * UNIT]
        out.append(struct.pack("<5i", index, count, UNIT, len(data),
                               len(signature)) + data
                   + (signature if last else b""))
        index += n
    return out


class Transfers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.client = Client(_server, _master)
        cls.client.sign_in(*DEMO)

    def reserve(self, kind="1"):
        answer = self.client.signed_call("/printer/reservedocument",
                                         {"type": kind})
        self.assertEqual(answer["status"], 0)
        return answer

    def put(self, name, body):
        conn = http.client.HTTPConnection("127.0.0.1", _server.port,
                                          timeout=60)
        try:
            conn.request("PUT", "/v1/printer/uploadvornchunked/" + name, body,
                         {"session": self.client.session})
            return json.loads(conn.getresponse().read())["status"]
        finally:
            conn.close()

    def sign(self, container):
        return self.client.user_key.sign(hashlib.sha256(container).digest(),
                                         pss(), hashes.SHA256())

    def container(self, reserved, sizes):
        """A transfer container: its header, then one record per size."""
        header = struct.pack("<II", 14, 1) + text("http://service.test") \
            + struct.pack("<i", reserved["companyid"]) \
            + text(reserved["company"]) + text(reserved["contentname"]) \
            + text("")
        return header, header + b"".join(os.urandom(n + 32) for n in sizes)

    def test_requests_of_several_units(self):
        reserved = self.reserve()
        name = reserved["contentname"]
        container = os.urandom(25000001)
        signature = self.sign(container)
        self.assertEqual([self.put(name, b) for b in
                          bodies(container, signature, [1, 2, 4])], [0, 0, 0])
        info = _server.control("upload/info", content=name)["upload"]
        self.assertTrue(info["complete"])
        with open(info["path"], "rb") as f:
            self.assertEqual(f.read(), container)
        units = [e.get("units") for e in _server.control("log")["requests"]
                 if e["path"].endswith("/uploadvornchunked/" + name)]
        self.assertEqual(units, [1, 2, 4])

    def test_what_a_transfer_upload_may_not_carry(self):
        name = self.reserve()["contentname"]
        container = os.urandom(90000000)
        signature = self.sign(container)
        first = bodies(container, signature, [1])[0]
        cases = {
            "part of a unit": first[:20 + 3000000],
            "more than 20 units": bodies(container, signature, [21])[0],
        }
        for case, body in cases.items():
            with self.subTest(case=case):
                head = struct.unpack_from("<5i", body)
                body = struct.pack("<5i", head[0], head[1], head[2],
                                   len(body) - 20, head[4]) + body[20:]
                self.assertEqual(self.put(name, body), 2)
        self.assertEqual(self.put(name, first), 0)
        # The next request starts after the units already sent.
        skipped = bodies(container, signature, [2, 1])[1]
        self.assertEqual(self.put(name, skipped), 2)
        # A printed document keeps requests of one unit.
        printed = self.reserve("0")["contentname"]
        self.assertEqual(self.put(printed, bodies(container, signature,
                                                  [2])[0]), 2)

    def declare(self, reserved, index, infos, extra=None):
        params = {"securitymode": "0", "contentname": reserved["contentname"],
                  "title": "Transfert", "version": "1.0",
                  "users": json.dumps([{"username": DEMO[0]}]),
                  "index": base64.b64encode(index).decode(),
                  "files_infos": json.dumps(infos),
                  "hmac": base64.b64encode(os.urandom(32)).decode()}
        params.update(extra or {})
        return self.client.signed_call("/printer/updatedocument",
                                       params)["status"]

    def test_the_declaration_matches_the_container(self):
        reserved = self.reserve()
        name = reserved["contentname"]
        header, container = self.container(reserved, [5, 0])
        self.assertEqual(self.put(name, bodies(container, self.sign(container),
                                               [1])[0]), 0)

        def index(offsets, sizes, names=None):
            data = b"\xff" + struct.pack("<I", 2) + b"\x00"
            positions = []
            for i, (o, n) in enumerate(zip(offsets, sizes)):
                data += b"\x00"
                positions.append(len(data))
                data += text(names[i] if names else "f%d" % i) \
                    + struct.pack("<II", n + 32, o) + os.urandom(12)
            return data, [{"offset": p, "hash": "0" * 64} for p in positions]

        at = len(header)
        good, infos = index([at, at + 37], [5, 0])
        gap, gap_infos = index([at, at + 38], [5, 0])
        archive = b"\xff" + struct.pack("<I", 2) + b"\x00\x00" + text("a.txt") \
            + struct.pack("<I", 7)
        archive_infos = json.dumps([{"offset": 7, "hash": "1" * 64}])
        self.assertEqual(self.declare(reserved, gap, gap_infos), 2)
        self.assertEqual(self.declare(reserved, good, infos[:1]), 2)
        self.assertEqual(self.declare(reserved, good, infos,
                                      {"archive_index":
                                       base64.b64encode(archive).decode()}), 2)
        self.assertEqual(self.declare(reserved, good, infos,
                                      {"version": "2.0"}), 2)
        # Optional parameters are left out rather than sent empty, and only
        # an account whose configuration forces the password says so.
        for extra in ({"mailnote": ""}, {"archive_files_infos": "[]"},
                      {"forcepassword": "true"}, {"forcepassword": "false"}):
            with self.subTest(extra=extra):
                self.assertEqual(self.declare(reserved, good, infos, extra), 2)
        # Two files are no archive.
        self.assertEqual(self.declare(
            reserved, good, infos,
            {"archive_index": base64.b64encode(archive).decode(),
             "archive_files_infos": archive_infos}), 2)
        self.assertEqual(self.declare(reserved, good, infos,
                                      {"mailnote": "Bonjour"}), 0)
        doc = _server.control("declarations", contentname=name)["document"]
        self.assertEqual(len(doc["declarations"]), 1)

        # An archive is the transfer's one file, named after the title.
        reserved = self.reserve()
        header, container = self.container(reserved, [5])
        self.assertEqual(self.put(reserved["contentname"], bodies(
            container, self.sign(container), [1])[0]), 0)
        at = len(header)
        archived = {"archive_index": base64.b64encode(archive).decode(),
                    "archive_files_infos": archive_infos,
                    "title": "Rapport 2024-03"}
        for name, status in (("Rapport_2024-03.zip", 2),
                             ("Rapport_2024_03.zip", 0)):
            with self.subTest(name=name):
                named, named_infos = index([at], [5], [name])
                self.assertEqual(self.declare(reserved, named, named_infos,
                                              archived), status)


if __name__ == "__main__":
    unittest.main()
