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
    sending_seeds()


def run(count, unit):
    """0xFF N L and L bytes: the unit repeated N x 1024 times once expanded
    (tests/fuzz/expandedinput.h)."""
    return b"\xff" + bytes([count, len(unit)]) + unit


def deep_recipient_seeds():
    """Seeds of fuzz_recipients that nest or repeat records. Each stays well
    inside the fuzzer's time limit on a busy machine: the chain is 5,120
    records deep (about 220 kB written out), fifty times the depth the reader
    refuses, and the long list stops at the target's 1 MiB."""
    record = b'{"username":"a@x.fr","id":1,"children":['
    write("recipients", "deepchain", b"[" + run(5, record) + run(5, b"]}") + b"]")
    write("recipients", "shallowchain", b"[" + record * 3 + b"]}" * 3 + b"]")
    flat = b'{"username":"a@x.fr","id":1},'
    write("recipients", "widelist", b"[" + run(255, flat * 8) * 5 + b'{"username":"b@x.fr","id":2}]')


def le32(value):
    return (value & 0xFFFFFFFF).to_bytes(4, "little")


def text(data):
    return le32(len(data)) + data


def sending_seeds():
    """Seeds of the targets that need no key: container headers, document,
    recipients' keys, sending and update offer answers (the first byte of a
    document or sending seed chooses the answer)."""
    url = b"https://service.vornfiles.test"
    write("containerheader", "print", le32(14) + le32(0) + text(url) + le32(3) + text(b"a" * 32) + text(b"1.0"))
    write("containerheader", "transfer",
          le32(14) + le32(1) + text(url) + le32(3) + text(b"ACME") + text(b"b" * 32) + text(b"1.0"))
    write("containerheader", "format11", le32(11) + le32(0) + text(url) + le32(3) + text(b"ACME") + text(b"c\0d"))
    users = [{"username": "owner@x.fr", "id": 1, "sources": "-1", "children": [
        {"username": "reader@x.fr", "id": 7, "inactive": False, "children": []}]}]
    write("documentanswers", "list", b"\x00" + json.dumps({"status": 0, "contents": [
        {"title": "A", "version": "1.0", "creation": "1", "modification": "2", "contentname": "c1"}]}).encode())
    options = {"status": 0, "company": "ACME", "companyid": 3, "title": "T", "version": "2.0",
               "tags": ["a", "b"], "printable": True, "securitymode": 1, "users": users,
               "period": ["1700000000", "1700086400"]}
    write("documentanswers", "options", b"\x01" + json.dumps(options).encode())
    options.update({"aeskey": "QUVT", "hmackey": "SE1B", "hmac": "x", "content_password_crypted": "eA==",
                    "content_password_crypted_iv": "eA==", "content_password_crypted_tag": "eA==",
                    "content_password_salt": "eA==", "content_password_iv": "eA==",
                    "content_password_tag": "eA=="})
    write("documentanswers", "keys", b"\x02" + json.dumps(options).encode())
    write("documentanswers", "refused", b"\x01" + json.dumps({"status": 30, "error": "Document inconnu."}).encode())
    key = crypto.new_rsa_key()
    public = crypto.b64(crypto.public_der(key.public_key()))
    write("recipientkeysanswer", "two", json.dumps({"status": 0, "users": [
        {"username": "owner@x.fr", "id": 1, "publickey": public, "padding": "OAEP"},
        {"username": "guest@x.fr", "id": 2, "publickey": public, "publickeytemp": public,
         "istempidentity": True, "identityreference": 5, "lang": "fr"}]}).encode())
    write("sendinganswers", "document", b"\x00" + json.dumps(
        {"status": 0, "contentname": "a" * 32, "company": "ACME", "companyid": 3}).encode())
    write("sendinganswers", "transfer", b"\x01" + json.dumps(
        {"status": 0, "contentname": "b" * 32, "company": "ACME", "companyid": 3}).encode())
    write("sendinganswers", "chunk", b"\x02" + json.dumps({"status": 0}).encode())
    write("sendinganswers", "declared", b"\x03" + json.dumps({"status": 0}).encode())
    write("sendinganswers", "refused", b"\x04" + json.dumps({"status": 12, "error": "Refus"}).encode())
    write("updateoffer", "offer", json.dumps({"updateVersion": "9.0.1", "updateURL":
                                              "https://downloads.vornfiles.test/a/VornFiles-9.0.1.pkg?x=1",
                                              "updateText": "Nouveautés. "}).encode())
    write("updateoffer", "hostile", json.dumps({"updateVersion": "2.2.10", "updateURL":
                                                "http://127.0.0.1/..%2F..%2F.bashrc"}).encode())


def deep_seeds():
    """Seeds of fuzz_deepanswer: arrays 51,200 levels deep (about 100 kB
    written out), and 261,120 arrays opened and never closed, close to the
    target's 256 KiB stop: the slowest input the fuzzer can make of them."""
    write("deepanswer", "arrays", b'{"status":0,"a":' + run(50, b"[") + run(50, b"]") + b"}")
    write("deepanswer", "objects", b'{"configuration":{"Options":{"A":' + run(50, b"[") + run(50, b"]") + b"}}}")
    write("deepanswer", "unclosed", b'{"status":3,"error":' + run(255, b"["))
    write("deepanswer", "profile", b'{"Text":"x","Size":' + run(50, b"[") + b"1" + run(50, b"]") + b"}")
    write("deepanswer", "plain", b'{"status":0,"publickey":"abc"}')


if __name__ == "__main__":
    main()
