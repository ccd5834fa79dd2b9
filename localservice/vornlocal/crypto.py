"""Cryptographic helpers of the local service.

Everything the service signs, verifies, derives or enciphers goes through
this module, so the wire formats live in one place.
"""

import base64
import hashlib
import hmac
import os
import struct
import threading
import time

from cryptography.exceptions import InvalidSignature, InvalidTag
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

PSS_SALT_LENGTH = 32
KEY_PBKDF2_ITERATIONS = 10000
PROOF_SCRYPT_N = 16384


def b64(data: bytes) -> str:
    return base64.b64encode(data).decode("ascii")


def unb64(text: str) -> bytes:
    return base64.b64decode(text, validate=False)


def login_hex(login: str) -> str:
    """Upper-case hexadecimal form of the login's UTF-8 bytes."""
    return login.encode("utf-8").hex().upper()


# --- RSA -------------------------------------------------------------------

# Keys made ahead of need (use_key_stock): the tests give their service many
# accounts and recipients, and making each one's key costs far more than
# taking one already made. Each is handed out once; when none is left, a key
# is made on the spot.
_stock = []
_stock_lock = threading.Lock()


def use_key_stock(path):
    """Takes the RSA-2048 keys of a file of PEM private keys as the next
    keys to hand out; a missing file leaves the service making its own."""
    try:
        with open(path, "rb") as f:
            text = f.read()
    except FileNotFoundError:
        return
    end = b"-----END PRIVATE KEY-----\n"
    pems = [block + end for block in text.split(end) if block.strip()]
    with _stock_lock:
        _stock.extend(pems)


def new_rsa_key(bits=2048):
    if bits == 2048:
        with _stock_lock:
            pem = _stock.pop(0) if _stock else None
        if pem is not None:
            return load_private_pem(pem)
    return rsa.generate_private_key(public_exponent=65537, key_size=bits)


def private_pem(key) -> bytes:
    return key.private_bytes(serialization.Encoding.PEM,
                             serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())


def load_private_pem(data: bytes):
    return serialization.load_pem_private_key(data, password=None)


def public_der(key) -> bytes:
    """DER X.509 SubjectPublicKeyInfo of a private or public key."""
    pub = key.public_key() if hasattr(key, "public_key") else key
    return pub.public_bytes(serialization.Encoding.DER,
                            serialization.PublicFormat.SubjectPublicKeyInfo)


def load_public_der(data: bytes):
    return serialization.load_der_public_key(data)


def _pss():
    return padding.PSS(mgf=padding.MGF1(hashes.SHA256()),
                       salt_length=PSS_SALT_LENGTH)


def pss_sign(private_key, message: bytes) -> bytes:
    return private_key.sign(message, _pss(), hashes.SHA256())


def pss_verify(public_key, signature: bytes, message: bytes) -> bool:
    try:
        public_key.verify(signature, message, _pss(), hashes.SHA256())
        return True
    except (InvalidSignature, ValueError, TypeError):
        return False


# --- Password material -----------------------------------------------------

def login_proof(login_hex_text: str, password: str) -> str:
    """Proof of the login password that the client sends as passwordDigest.

    scrypt(password, SHA-256(lower(login hex) + password), N 16384, r 8, p 1),
    32 bytes, lower-case hexadecimal; an empty password gives "".
    """
    pw = password.encode("utf-8")
    if not pw:
        return ""
    salt = hashlib.sha256(login_hex_text.lower().encode("ascii") + pw).digest()
    return scrypt_hex(pw, salt, PROOF_SCRYPT_N)


def scrypt_hex(secret: bytes, salt: bytes, n: int) -> str:
    return hashlib.scrypt(secret, salt=salt, n=n, r=8, p=1, dklen=32,
                          maxmem=64 * 1024 * 1024).hex()


def encipher_private_key(key, password: str) -> dict:
    """The user's private key in the form the identity answer carries it.

    PKCS#8 DER, AES-256-GCM under PBKDF2-HMAC-SHA256(password, salt, 10000),
    a 12-byte IV, 16 random bytes of additional data (the "tag" member) and
    the 16-byte GCM tag appended to the ciphertext.
    """
    der = key.private_bytes(serialization.Encoding.DER,
                            serialization.PrivateFormat.PKCS8,
                            serialization.NoEncryption())
    salt, iv, aad = os.urandom(32), os.urandom(12), os.urandom(16)
    k = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt,
                            KEY_PBKDF2_ITERATIONS, 32)
    sealed = AESGCM(k).encrypt(iv, der, aad)
    return {"salt": b64(salt), "iv": b64(iv), "tag": b64(aad),
            "privatekey": b64(sealed)}


def decipher_private_key(material: dict, password: str):
    """Inverse of encipher_private_key; None on a wrong password."""
    k = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"),
                            unb64(material["salt"]), KEY_PBKDF2_ITERATIONS, 32)
    try:
        der = AESGCM(k).decrypt(unb64(material["iv"]),
                                unb64(material["privatekey"]),
                                unb64(material["tag"]))
    except InvalidTag:
        return None
    return serialization.load_der_private_key(der, password=None)


def rewrap_for(private_key, wrapped: str) -> str:
    """A key wrapped for an account (RSA-OAEP, SHA-256) opened with its
    private key and wrapped again for the same account, as another client of
    that account wraps it: the same key under new random padding."""
    oaep = padding.OAEP(mgf=padding.MGF1(hashes.SHA256()),
                        algorithm=hashes.SHA256(), label=None)
    plain = private_key.decrypt(unb64(wrapped), oaep)
    return b64(private_key.public_key().encrypt(plain, oaep))


# --- TOTP (RFC 6238: HMAC-SHA-1, 6 digits, 30 s) ---------------------------

def wrap_content_key(password: str, salt: bytes, iv: bytes, aad: bytes,
                     content_key: bytes) -> bytes:
    """The content key as a content password protects it: AES-256-GCM under
    PBKDF2-HMAC-SHA256(password, salt, 10000), with the additional data as
    long as the tag (16 bytes); ciphertext then tag."""
    k = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt,
                            KEY_PBKDF2_ITERATIONS, 32)
    return AESGCM(k).encrypt(iv, content_key, aad)


def new_totp_secret() -> str:
    return base64.b32encode(os.urandom(20)).decode("ascii")


def totp(secret: str, at: float = None, step_offset: int = 0) -> str:
    key = base64.b32decode(secret.upper() + "=" * (-len(secret) % 8))
    counter = int((time.time() if at is None else at) // 30) + step_offset
    digest = hmac.new(key, struct.pack(">Q", counter), hashlib.sha1).digest()
    off = digest[-1] & 0x0F
    value = struct.unpack(">I", digest[off:off + 4])[0] & 0x7FFFFFFF
    return "%06d" % (value % 1000000)


def totp_ok(secret: str, code: str) -> bool:
    """Accepts the code of the current 30 s step or of either neighbour."""
    if not secret or not code:
        return False
    return any(hmac.compare_digest(totp(secret, step_offset=d), code)
               for d in (-1, 0, 1))
