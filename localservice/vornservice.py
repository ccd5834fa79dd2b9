#!/usr/bin/env python3
"""Stand-in for the VornFiles web service (keys only for now)."""
import argparse
import base64
import os
import sys

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import rsa


def make_keys(folder):
    os.makedirs(folder, exist_ok=True)
    for name in ("master", "service"):
        path = os.path.join(folder, name + "_private.pem")
        if not os.path.exists(path):
            key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
            with open(path, "wb") as out:
                out.write(key.private_bytes(serialization.Encoding.PEM,
                                            serialization.PrivateFormat.PKCS8,
                                            serialization.NoEncryption()))
    public_path = os.path.join(folder, "master_public.b64")
    if not os.path.exists(public_path):
        with open(os.path.join(folder, "master_private.pem"), "rb") as source:
            key = serialization.load_pem_private_key(source.read(), None)
        der = key.public_key().public_bytes(serialization.Encoding.DER,
                                            serialization.PublicFormat.SubjectPublicKeyInfo)
        with open(public_path, "w") as out:
            out.write(base64.b64encode(der).decode() + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--make-keys")
    args, _ = parser.parse_known_args()
    if args.make_keys:
        make_keys(args.make_keys)
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
