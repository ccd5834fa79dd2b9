#!/usr/bin/python3
"""Writes the seeds of the answer fuzz targets with the local service's own
code: answers signed by a new test service key, whose public half goes to
service_test_key.b64 (the private half is thrown away), and identity answers
whose private key opens with the password "fuzz-password"."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "localservice"))

from vornlocal import crypto, protocol  # noqa: E402
from cryptography.hazmat.primitives import serialization  # noqa: E402


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, "corpus", folder), exist_ok=True)
    with open(os.path.join(HERE, "corpus", folder, name), "wb") as out:
        out.write(data)


def main():
    service_key = crypto.new_rsa_key()
    with open(os.path.join(HERE, "service_test_key.b64"), "w") as out:
        out.write(crypto.b64(crypto.public_der(service_key.public_key())) + "\n")
    write("signedanswer", "status0", protocol.signed_answer(service_key, {"status": 0, "nonce": "abc/def+=="}))
    write("signedanswer", "error", protocol.signed_answer(
        service_key, {"status": 12, "error": "Le jeton a expiré"}))
    write("signedanswer", "unsigned", json.dumps({"status": 0}).encode())

    user_key = crypto.new_rsa_key()
    material = crypto.encipher_private_key(user_key, "fuzz-password")
    answer = {"status": 0, "session": "s", "noncevp": "n"}
    answer.update(material)
    write("identityanswer", "valid", json.dumps(answer).encode())
    answer["tag"] = crypto.b64(b"short")
    write("identityanswer", "shorttag", json.dumps(answer).encode())
    write("identityanswer", "status1004", json.dumps({"status": 1004}).encode())
    # What a sealed key opens to: PKCS#8 DER, whole and cut.
    der = user_key.private_bytes(serialization.Encoding.DER, serialization.PrivateFormat.PKCS8,
                                 serialization.NoEncryption())
    write("privatekey", "valid", der)
    write("privatekey", "cut", der[:len(der) // 2])
    deep_seeds()
    deep_recipient_seeds()


def deep_recipient_seeds():
    """Seeds of fuzz_recipients that nest records: 0xFF N L and L bytes stand
    for those bytes repeated N x 1024 times."""
    def run(count, unit):
        return b"\xff" + bytes([count, len(unit)]) + unit
    record = b'{"username":"a@x.fr","id":1,"children":['
    write("recipients", "deepchain", b"[" + run(50, record) + run(50, b"]}") + b"]")
    write("recipients", "shallowchain", b"[" + record * 3 + b"]}" * 3 + b"]")


def deep_seeds():
    """Seeds of fuzz_deepanswer: 0xFF N X stands for X repeated N x 1024 times."""
    def run(count, char):
        return b"\xff" + bytes([count]) + char
    write("deepanswer", "arrays", b'{"status":0,"a":' + run(200, b"[") + run(200, b"]") + b"}")
    write("deepanswer", "objects", b'{"configuration":{"Options":{"A":' + run(150, b"[") + run(150, b"]") + b"}}}")
    write("deepanswer", "unclosed", b'{"status":3,"error":' + run(255, b"["))
    write("deepanswer", "profile", b'{"Text":"x","Size":' + run(100, b"[") + b"1" + run(100, b"]") + b"}")
    write("deepanswer", "plain", b'{"status":0,"publickey":"abc"}')


if __name__ == "__main__":
    main()
