"""The service, the front and the proxy end when asked to, and the service
does not outlive the process that started it."""

import errno
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from .serviceclient import SERVICE, Server, make_keys

HERE = os.path.dirname(os.path.abspath(__file__))
FRONT = os.path.join(os.path.dirname(HERE), "vornfront.py")
PROXY = os.path.join(os.path.dirname(HERE), "vornproxy.py")


def gone(pid):
    """Whether a process has ended (a zombie that nobody reaped has)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except (FileNotFoundError, ProcessLookupError):
        return True


def wait_gone(pid, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if gone(pid):
            return True
        time.sleep(0.1)
    return False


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


class BeforeServing(unittest.TestCase):
    """A starter that ends, or a stop asked for, before the program serves
    ends it too: nothing is left holding a port that nobody will stop."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vornearly-")
        cls.keys = os.path.join(cls.tmp, "keys")
        make_keys(cls.keys)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def held_keys(self):
        """A key folder whose service key is a named pipe: the service
        stops at its start, reading it, until feed() writes the key. Returns
        (folder, pipe)."""
        folder = tempfile.mkdtemp(dir=self.tmp)
        shutil.copy(os.path.join(self.keys, "master_private.pem"), folder)
        pipe = os.path.join(folder, "service_private.pem")
        os.mkfifo(pipe)
        return folder, pipe

    def reading(self, pipe, pid):
        """Waits until the service has the pipe open; its writing end."""
        deadline = time.monotonic() + 60
        while True:
            try:
                return os.open(pipe, os.O_WRONLY | os.O_NONBLOCK)
            except OSError as e:
                if e.errno != errno.ENXIO or gone(pid) or time.monotonic() > deadline:
                    self.fail("the service did not start reading its keys: %s" % e)
            time.sleep(0.05)

    def feed(self, end):
        """Lets the service go on with its start (if it still runs)."""
        with open(os.path.join(self.keys, "service_private.pem"), "rb") as f:
            key = f.read()
        try:
            os.write(end, key)
        except BrokenPipeError:
            pass
        finally:
            os.close(end)

    def test_starter_killed_while_it_starts(self):
        # Killed while the service reads its keys, before it listens.
        keys, pipe = self.held_keys()
        out = os.path.join(keys, "out")
        starter = subprocess.Popen(
            ["sh", "-c", '"$0" "$1" --keys "$2" --data "$3" --port 0 >"$4" 2>&1 & echo $!; wait',
             sys.executable, SERVICE, keys, os.path.join(keys, "data"), out],
            stdout=subprocess.PIPE, text=True)
        with starter:
            pid = int(starter.stdout.readline())
            end = self.reading(pipe, pid)
            starter.kill()
            starter.wait()
        self.feed(end)
        if not wait_gone(pid):
            os.kill(pid, signal.SIGKILL)
            with open(out) as f:
                self.fail("the service outlived a starter killed before it served: %s" % f.read())

    def test_starter_gone_before_it_runs(self):
        # The starter names itself, and is killed before the program's first
        # instruction: the program ends without listening.
        programs = {
            "service": [SERVICE, "--keys", self.keys, "--data", os.path.join(self.tmp, "data"),
                        "--port", "0"],
            "front": [FRONT, "--service", "http://127.0.0.1:9"],
            "proxy": [PROXY, "--auth", "none"],
        }
        for name, args in programs.items():
            with self.subTest(program=name):
                out = os.path.join(self.tmp, name + ".out")
                err = os.path.join(self.tmp, name + ".err")
                starter = subprocess.run(
                    ["sh", "-c", '(sleep 1; exec "$0" "$@" --starter $$) >"%s" 2>"%s" & '
                     'echo $!; kill -KILL $$' % (out, err), sys.executable] + args,
                    stdout=subprocess.PIPE, text=True, timeout=60)
                pid = int(starter.stdout.split()[0])
                ended = wait_gone(pid, 20)
                if not ended:
                    os.kill(pid, signal.SIGKILL)
                with open(out) as f, open(err) as g:
                    said = (f.read(), g.read())
                self.assertTrue(ended, "%s outlived its starter: %r" % (name, said))
                self.assertEqual(said, ("", ""), "%s listened or complained" % name)

    def test_stop_at_start_with_the_signal_ignored(self):
        # Started in the background by a shell, the program inherits SIGINT
        # ignored; a stop sent while it starts ends it all the same.
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=sig.name):
                keys, pipe = self.held_keys()
                proc = subprocess.Popen(
                    ["sh", "-c", 'trap "" INT TERM; exec "$0" "$@"', sys.executable, SERVICE,
                     "--keys", keys, "--data", os.path.join(keys, "data"), "--port", "0"],
                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
                with proc:
                    end = self.reading(pipe, proc.pid)
                    proc.send_signal(sig)
                    self.feed(end)
                    try:
                        proc.wait(10)
                    except subprocess.TimeoutExpired:
                        proc.kill()
                        self.fail("the service went on after %s at its start" % sig.name)
                    self.assertEqual(proc.returncode, -sig)
                    self.assertEqual(proc.stdout.read(), "", "it went on to serve")


# How a stop is asked for: the signals, each followed by a pause (seconds).
# A shell's traps send a second signal while the first is being handled (the
# run command's on SIGINT, then again as it exits); a burst puts one in every
# step of the handling.
STOPS = {
    "SIGTERM": [(signal.SIGTERM, 0)],
    "SIGINT": [(signal.SIGINT, 0)],
    "SIGTERM then SIGINT": [(signal.SIGTERM, 0.00002), (signal.SIGINT, 0)],
    "a burst of both": [(signal.SIGINT if i % 2 else signal.SIGTERM, 0.00002)
                        for i in range(8)],
}
ROUNDS = 3


class Stopping(unittest.TestCase):
    """The service, the front and the proxy end on SIGTERM and SIGINT, sent
    once or several times, at any moment: as the port is printed, after
    requests with a connection still open, or idle."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vornstop-")
        cls.keys = os.path.join(cls.tmp, "keys")
        make_keys(cls.keys)
        # What the front and the proxy pass requests on to.
        cls.service = Server(cls.keys, os.path.join(cls.tmp, "data"))

    @classmethod
    def tearDownClass(cls):
        cls.service.stop()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def program(self, name, number):
        """The command line of one copy, and the request it is sent (a
        target of its own port, or an absolute one for the proxy)."""
        if name == "service":
            data = os.path.join(self.tmp, "data-%d" % number)
            return ([SERVICE, "--keys", self.keys, "--data", data, "--port", "0"],
                    lambda port: "/v1/publickey")
        if name == "front":
            return ([FRONT, "--service", self.service.base],
                    lambda port: "/v1/publickey")
        return ([PROXY, "--auth", "none"],
                lambda port: self.service.base + "/v1/publickey")

    @staticmethod
    def ask(port, target):
        with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
            s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                       "Connection: close\r\n\r\n" % target).encode())
            answer = b""
            while True:
                piece = s.recv(65536)
                if not piece:
                    return answer
                answer += piece

    def test_ends_on_every_stop(self):
        for name in ("service", "front", "proxy"):
            for moment in ("as its port is printed", "after requests", "idle"):
                with self.subTest(program=name, moment=moment):
                    self.stop_batch(name, moment)

    def stop_batch(self, name, moment):
        runs = []
        try:
            # The copies of one moment run side by side: the stops take no
            # longer than one copy does.
            for stop in sorted(STOPS) * ROUNDS:
                args, target = self.program(name, len(runs))
                proc = subprocess.Popen([sys.executable] + args,
                                        stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
                runs.append((stop, proc, target, []))
            for stop, proc, target, kept in runs:
                line = proc.stdout.readline()
                if not line.startswith("PORT "):
                    proc.kill()
                    self.fail("%s did not start: %r %s" % (name, line, proc.stderr.read()))
                port = int(line.split()[1])
                if moment == "after requests":
                    for _ in range(3):
                        self.assertIn(b" 200 ", self.ask(port, target(port)))
                    # A connection that is still open, its handler waiting
                    # for a request.
                    kept.append(socket.create_connection(("127.0.0.1", port), timeout=30))
                elif moment == "idle":
                    time.sleep(0.2)
                for sig, pause in STOPS[stop]:
                    try:
                        proc.send_signal(sig)
                    except ProcessLookupError:
                        break
                    if pause:
                        time.sleep(pause)
            deadline = time.monotonic() + 60
            hung = []
            for stop, proc, _, _ in runs:
                try:
                    status = proc.wait(max(0.1, deadline - time.monotonic()))
                except subprocess.TimeoutExpired:
                    hung.append(stop)
                    continue
                # A signal that comes as the interpreter ends (its handler
                # gone) ends it too.
                sent = {-sig for sig, _ in STOPS[stop]}
                if status not in {0} | sent:
                    self.fail("%s, stopped by %s, ended with %d: %s"
                              % (name, stop, status, proc.stderr.read()))
            self.assertEqual(hung, [], "%s went on running after these stops" % name)
        finally:
            for _, proc, _, kept in runs:
                for s in kept:
                    s.close()
                if proc.poll() is None:
                    proc.kill()
                proc.wait()
                proc.stdout.close()
                proc.stderr.close()
