"""The service does not outlive the process that started it."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from .serviceclient import SERVICE, make_keys


class Lifetime(unittest.TestCase):
    def test_ends_with_its_starter(self):
        tmp = tempfile.mkdtemp(prefix="vornservice-test-")
        self.addCleanup(shutil.rmtree, tmp, True)
        keys = os.path.join(tmp, "keys")
        make_keys(keys)
        # A starter that launches the service, waits until it listens, says
        # its pid and ends, as a test that crashes would.
        script = ('"$0" "$1" --keys "$2" --data "$3" --port 0 >"$4" 2>/dev/null & p=$!; '
                  'i=0; while ! grep -q PORT "$4" && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done; '
                  'echo $p')
        starter = subprocess.run(
            ["sh", "-c", script, sys.executable, SERVICE, keys,
             os.path.join(tmp, "data"), os.path.join(tmp, "out")],
            capture_output=True, text=True, check=True, timeout=60)
        pid = int(starter.stdout.split()[0])
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.1)
        os.kill(pid, 9)
        self.fail("the service outlived the process that started it")
