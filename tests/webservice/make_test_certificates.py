"""Makes the throw-away TLS material of the request tests.

Writes into the folder given as the only argument:
  server.key, server.crt  a self-signed certificate for 127.0.0.1 and localhost
  other.key, other.crt    a self-signed certificate for another name only
  client.p12              a client certificate and key, protected by "pfx-password"
"""
import datetime
import ipaddress
import sys
from pathlib import Path

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.serialization import pkcs12
from cryptography.x509.oid import NameOID


def self_signed(name, san):
    key = ec.generate_private_key(ec.SECP256R1())
    subject = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, name)])
    now = datetime.datetime.now(datetime.timezone.utc)
    builder = (x509.CertificateBuilder()
               .subject_name(subject).issuer_name(subject)
               .public_key(key.public_key())
               .serial_number(x509.random_serial_number())
               .not_valid_before(now - datetime.timedelta(days=1))
               .not_valid_after(now + datetime.timedelta(days=30)))
    if san:
        builder = builder.add_extension(x509.SubjectAlternativeName(san), critical=False)
    return key, builder.sign(key, hashes.SHA256())


def main():
    out = Path(sys.argv[1])
    key, cert = self_signed("127.0.0.1", [x509.IPAddress(ipaddress.ip_address("127.0.0.1")), x509.DNSName("localhost")])
    (out / "server.key").write_bytes(key.private_bytes(serialization.Encoding.PEM,
                                                       serialization.PrivateFormat.TraditionalOpenSSL,
                                                       serialization.NoEncryption()))
    (out / "server.crt").write_bytes(cert.public_bytes(serialization.Encoding.PEM))
    okey, ocert = self_signed("elsewhere.test", [x509.DNSName("elsewhere.test")])
    (out / "other.key").write_bytes(okey.private_bytes(serialization.Encoding.PEM,
                                                       serialization.PrivateFormat.TraditionalOpenSSL,
                                                       serialization.NoEncryption()))
    (out / "other.crt").write_bytes(ocert.public_bytes(serialization.Encoding.PEM))
    ckey, ccert = self_signed("VornFiles test client", None)
    (out / "client.p12").write_bytes(pkcs12.serialize_key_and_certificates(
        b"client", ckey, ccert, [cert],
        serialization.BestAvailableEncryption(b"pfx-password")))


if __name__ == "__main__":
    main()
