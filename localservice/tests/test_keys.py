import base64
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


class KeysTest(unittest.TestCase):
    def test_make_keys_is_idempotent(self):
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(HERE, "..", "vornservice.py")
            subprocess.run([sys.executable, script, "--make-keys", folder], check=True)
            public = os.path.join(folder, "master_public.b64")
            with open(public) as source:
                first = source.read()
            subprocess.run([sys.executable, script, "--make-keys", folder], check=True)
            with open(public) as source:
                self.assertEqual(first, source.read())
            self.assertEqual(len(first.strip()), 392)

    def test_key_stock_is_handed_out_once_each(self):
        # Keys made ahead go to the first accounts made, one each, in order;
        # once they are spent, keys are made on the spot.
        from cryptography.hazmat.primitives import serialization

        from .serviceclient import Server
        with tempfile.TemporaryDirectory() as folder:
            keys = os.path.join(folder, "keys")
            script = os.path.join(HERE, "..", "vornservice.py")
            subprocess.run([sys.executable, script, "--make-keys", keys, "--key-stock", "2"], check=True)
            with open(os.path.join(keys, "key_stock.pem"), "rb") as f:
                text = f.read()
            end = b"-----END PRIVATE KEY-----\n"
            stock = [serialization.load_pem_private_key(block + end, password=None).public_key().public_bytes(
                serialization.Encoding.DER, serialization.PublicFormat.SubjectPublicKeyInfo)
                for block in text.split(end) if block.strip()]
            self.assertEqual(len(stock), 2)
            self.assertNotEqual(stock[0], stock[1])
            self.assertEqual(os.stat(os.path.join(keys, "key_stock.pem")).st_mode & 0o777, 0o600)
            server = Server(keys, os.path.join(folder, "data"), demo=False)
            try:
                given = [base64.b64decode(server.control("account", login="a%d@x.test" % i,
                                                         password="P-%d" % i)["account"]["public_key"])
                         for i in range(3)]
            finally:
                server.stop()
            self.assertEqual(given[:2], stock)
            self.assertNotIn(given[2], stock)
