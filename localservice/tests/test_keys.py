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
