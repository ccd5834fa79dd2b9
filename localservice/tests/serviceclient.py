"""A small client of the service written for the tests.

It shares no code with the service: the canonical text, form encoding,
answer check and key handling are written again here from the protocol, so
a mistake on one side shows up as a failed exchange.
"""

import base64
import hashlib
import json
import os
import re
import shutil
import ssl
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

HERE = os.path.dirname(os.path.abspath(__file__))
SERVICE = os.path.join(os.path.dirname(HERE), "vornservice.py")
MACHINE = "AB" * 32
HEADERS = {"appversion": "2.2.9", "appname": "VornFiles Printer",
           "platform": "Linux"}


def pss():
    return padding.PSS(mgf=padding.MGF1(hashes.SHA256()), salt_length=32)


def hexlogin(login):
    return "".join("%02X" % b for b in login.encode("utf-8"))


def encode_value(text):
    return "".join("%%%02X" % b for b in text.encode("utf-8"))


def proof(hex_login, password):
    pw = password.encode("utf-8")
    salt = hashlib.sha256(hex_login.lower().encode() + pw).digest()
    return hashlib.scrypt(pw, salt=salt, n=16384, r=8, p=1, dklen=32).hex()


def answer_verifies(public_key, raw_text):
    doc = json.loads(raw_text)
    if not isinstance(doc, dict) or not isinstance(doc.get("signature"), str):
        return False
    s = doc["signature"].replace("/", "\\/")
    message = raw_text.replace(s, "").encode("utf-8")
    sig = base64.b64decode(re.sub(r"[^A-Za-z0-9+/=]", "", s))
    try:
        public_key.verify(sig, message, pss(), hashes.SHA256())
        return True
    except InvalidSignature:
        return False


def read_through_head(sock):
    """What a raw socket receives until an answer's head has ended (with
    what came after it in the same pieces), or until the other end closes."""
    got = b""
    while b"\r\n\r\n" not in got:
        piece = sock.recv(4096)
        if not piece:
            break
        got += piece
    return got


def read_to_end(sock, size=4096):
    """Everything a raw socket receives until the other end closes; the
    pieces as they came, for a test that looks at how they were spaced."""
    pieces = []
    while True:
        piece = sock.recv(size)
        if not piece:
            return pieces
        pieces.append(piece)


class Server:
    """One service process on a free loopback port."""

    def __init__(self, key_dir, data_dir, demo=True, tls=None,
                 receive_buffer=None):
        """tls: None, or (certificate file, key file) to serve HTTPS;
        receive_buffer: the service's socket receive buffer, in bytes."""
        args = [sys.executable, SERVICE, "--keys", key_dir, "--data",
                data_dir, "--port", "0"]
        if demo:
            args.append("--demo")
        if tls:
            args += ["--tls-cert", tls[0], "--tls-key", tls[1]]
        if receive_buffer:
            args += ["--receive-buffer", str(receive_buffer)]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("PORT "):
            self.proc.kill()
            raise RuntimeError("service did not start: %r %s"
                               % (line, self.proc.stderr.read()))
        self.port = int(line.split()[1])
        self.base = "%s://127.0.0.1:%d" % ("https" if tls else "http", self.port)
        # The control requests trust the service's own certificate.
        self.context = ssl.create_default_context(cafile=tls[0]) if tls else None

    def stop(self):
        self.proc.terminate()
        try:
            return self.proc.wait(5)
        finally:
            self.proc.stdout.close()
            self.proc.stderr.close()

    def control(self, name, **args):
        req = urllib.request.Request(self.base + "/_control/" + name,
                                     data=json.dumps(args).encode(),
                                     method="POST")
        with urllib.request.urlopen(req, timeout=30, context=self.context) as r:
            return json.loads(r.read())


def make_keys(key_dir):
    subprocess.run([sys.executable, SERVICE, "--make-keys", key_dir],
                   check=True)
    with open(os.path.join(key_dir, "master_public.b64")) as f:
        return serialization.load_der_public_key(base64.b64decode(f.read()))


def start_module_service(prefix):
    """The service of one test module, with keys and data of its own in a
    new temporary folder: (folder, key folder, master public key, server)."""
    folder = tempfile.mkdtemp(prefix=prefix)
    keys = os.path.join(folder, "keys")
    master = make_keys(keys)
    return folder, keys, master, Server(keys, os.path.join(folder, "data"))


def stop_module_service(folder, server):
    server.stop()
    shutil.rmtree(folder, ignore_errors=True)


class Client:
    """Signs in and makes calls the way the desktop client does."""

    def __init__(self, server, master_key):
        self.base = server.base + "/v1"
        self.master = master_key
        self.server_key = None
        self.session = ""
        self.user_key = None
        self.noncevp = None
        self.login = None

    # --- transport ---------------------------------------------------------

    def raw(self, path, params=None, headers=None, method=None):
        """(HTTP status, body text); params make a form POST."""
        data = None
        h = dict(HEADERS)
        if self.session:
            h["session"] = self.session
        h.update(headers or {})
        if params:
            data = "&".join(k + "=" + encode_value(v)
                            for k, v in sorted(params.items())).encode()
            h["Content-Type"] = "application/x-www-form-urlencoded"
        req = urllib.request.Request(self.base + path, data=data, headers=h,
                                     method=method)
        try:
            with urllib.request.urlopen(req, timeout=30) as r:
                return r.status, r.read().decode("utf-8")
        except urllib.error.HTTPError as e:
            return e.code, e.read().decode("utf-8")

    def call(self, path, params=None, check=True):
        status, text = self.raw(path, params)
        assert status == 200, (status, text)
        if check:
            assert answer_verifies(self.server_key, text), text
        return json.loads(text)

    # --- signing -----------------------------------------------------------

    def canonical(self, params, nonce, sign_string):
        elements = {k: k + "=" + v for k, v in params.items()}
        elements["session"] = "session=" + self.session
        if nonce:
            elements["nonce"] = "nonce=" + nonce
        for k in ("appname", "appversion", "platform"):
            elements[k] = k + "=" + HEADERS[k]
        if sign_string:
            elements[""] = sign_string.upper()
        return "&".join(elements[k] for k in
                        sorted(elements, key=str.lower)).encode("utf-8")

    def fetch_nonce(self):
        answer = self.call("/nonce")
        return answer.get("nonce")

    def signed_params(self, params, nonce=True, sign_string=""):
        n = self.fetch_nonce() if nonce else ""
        text = self.canonical(params, n, sign_string)
        signed = dict(params)
        signed["signature"] = base64.b64encode(
            self.user_key.sign(text, pss(), hashes.SHA256())).decode()
        return signed

    def signed_call(self, path, params=None, nonce=True, sign_string=""):
        return self.call(path, self.signed_params(params or {}, nonce,
                                                  sign_string))

    # --- sign-in -----------------------------------------------------------

    def get_server_key(self):
        status, text = self.raw("/publickey")
        doc = json.loads(text)
        self.master.verify(base64.b64decode(doc["masterkeysignature"]),
                           doc["publickey"].encode(), pss(), hashes.SHA256())
        self.server_key = serialization.load_der_public_key(
            base64.b64decode(doc["publickey"]))
        return doc

    def identity(self, login, password, totp="", mail=False, post=True):
        if self.server_key is None:
            self.get_server_key()
        self.login = login
        path = "/account/vornpass/identity/%s/%s" % (hexlogin(login), MACHINE)
        params = None
        if post:
            params = {"passwordDigest": proof(hexlogin(login), password)}
            if totp:
                params["totp"] = totp
        elif totp:
            path += "/" + totp
        if mail:
            path += "/mail"
        self.session = ""
        answer = self.call(path, params)
        if answer.get("status") == 0:
            self.session = answer["session"]
            self.noncevp = answer["noncevp"]
            key = hashlib.pbkdf2_hmac("sha256", password.encode(),
                                      base64.b64decode(answer["salt"]),
                                      10000, 32)
            der = AESGCM(key).decrypt(base64.b64decode(answer["iv"]),
                                      base64.b64decode(answer["privatekey"]),
                                      base64.b64decode(answer["tag"]))
            self.user_key = serialization.load_der_private_key(der, None)
        return answer

    def authenticate(self, password, contentname=None):
        hl = hexlogin(self.login)
        params = {"signaturevp": base64.b64encode(self.user_key.sign(
                      self.noncevp.encode(), pss(), hashes.SHA256())).decode(),
                  "passwordDigest": proof(hl, password)}
        if contentname:
            params["contentname"] = contentname
        return self.signed_call("/account/vornpass/authenticate/%s/%s"
                                % (hl, MACHINE), params, nonce=False,
                                sign_string=hl + "/" + MACHINE)

    def sign_in(self, login, password):
        answer = self.identity(login, password, mail=True)
        assert answer["status"] == 0, answer
        answer = self.authenticate(password)
        assert answer["status"] == 0, answer
        return answer

    def configuration(self):
        hl = hexlogin(self.login)
        return self.signed_call("/printer/configuration/" + hl,
                                sign_string=hl)

