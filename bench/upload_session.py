"""Signs the demo account in to a running local service for the upload bench
and prints two lines: the session, then the account's private key (Base64 of
its PKCS#8 DER). Arguments: the service's key folder and its base URL."""

import base64
import os
import sys
import types

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from cryptography.hazmat.primitives import serialization  # noqa: E402

from localservice.tests.serviceclient import Client  # noqa: E402


def main():
    key_dir, base = sys.argv[1], sys.argv[2]
    with open(os.path.join(key_dir, "master_public.b64")) as f:
        master = serialization.load_der_public_key(base64.b64decode(f.read()))
    client = Client(types.SimpleNamespace(base=base), master)
    client.sign_in("demo@vornfiles.test", "Demo-Password-1")
    der = client.user_key.private_bytes(serialization.Encoding.DER,
                                        serialization.PrivateFormat.PKCS8,
                                        serialization.NoEncryption())
    print(client.session)
    print(base64.b64encode(der).decode())


if __name__ == "__main__":
    main()
