"""Wire protocol: form decoding, canonical request text, signed answers."""

import json
from urllib.parse import parse_qsl

from . import crypto

HEADER_KEYS = ("session", "appversion", "platform", "appname")


def parse_form(body: bytes) -> dict:
    """Decodes an application/x-www-form-urlencoded body (last key wins).

    Raises ValueError when the body is not UTF-8 after percent-decoding.
    """
    if not body:
        return {}
    pairs = parse_qsl(body.decode("ascii"), keep_blank_values=True,
                      encoding="utf-8", errors="strict")
    return dict(pairs)


def canonical_text(params: dict, headers: dict, nonce: str,
                   sign_string: str) -> bytes:
    """The text a signed request's "signature" covers.

    params: the form (or query) parameters without "signature";
    headers: the received header values by lower-case name.
    """
    keys = [k for k in params if k != "signature"]
    keys.append("session")
    if nonce:
        keys.append("nonce")
    keys += ["appname", "appversion", "platform"]
    if sign_string:
        keys.append("")
    keys = sorted(set(keys), key=lambda k: k.lower())
    parts = []
    for k in keys:
        if k in HEADER_KEYS:
            parts.append(k + "=" + headers.get(k, ""))
        elif k == "nonce":
            parts.append("nonce=" + nonce)
        elif k == "":
            parts.append(sign_string.upper())
        else:
            parts.append(k + "=" + params[k])
    return "&".join(parts).encode("utf-8")


def _member(key: str, value) -> str:
    # Error texts go out as raw UTF-8, every other string as ASCII with \u
    # escapes: the client reads both forms as UTF-8.
    raw = key == "error"
    return json.dumps(key) + ":" + json.dumps(value, ensure_ascii=not raw,
                                              separators=(",", ":"))


def encode_answer(obj: dict) -> bytes:
    return ("{" + ",".join(_member(k, v) for k, v in obj.items())
            + "}").encode("utf-8")


def signed_answer(service_key, obj: dict, raw_members: str = "") -> bytes:
    """JSON answer whose "signature" member signs the text in which that
    member's value is empty; "/" in the Base64 value is written as "\\/".
    raw_members, when given, is JSON text of further members ("name":value,
    ...) put in as it is, for values too deep for the JSON encoder."""
    members = [_member(k, v) for k, v in obj.items() if k != "signature"]
    if raw_members:
        members.append(raw_members)
    head = "{" + "".join(m + "," for m in members) + '"signature":"'
    message = (head + '"}').encode("utf-8")
    sig = crypto.b64(crypto.pss_sign(service_key, message))
    return (head + sig.replace("/", "\\/") + '"}').encode("utf-8")

