"""The tax authority's digests, request signature and exchange-token cipher."""
import base64
import hashlib
import re
from datetime import datetime, timezone

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def sha512_hex(text):
    return hashlib.sha512(text.encode("utf-8")).hexdigest().upper()


def sha3_512_hex(text):
    return hashlib.sha3_512(text.encode("utf-8")).hexdigest().upper()


_TIMESTAMP = re.compile(r"^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.\d{1,3})?Z$")


def signature_time(timestamp):
    """The header timestamp (UTC, as the schema writes it) as yyyyMMddHHmmss, or None."""
    match = _TIMESTAMP.match(timestamp or "")
    return "".join(match.groups()) if match else None


def request_signature(request_id, timestamp, signing_key, operations):
    """operations: (operation text, data text) pairs of a manageInvoice/manageAnnulment request."""
    stamp = signature_time(timestamp)
    if stamp is None:
        return None
    partial = request_id + stamp + signing_key
    return sha3_512_hex(partial + "".join(sha3_512_hex(op + data) for op, data in operations))


def encrypt_token(token, exchange_key):
    """AES-128-ECB with PKCS#7 under the exchange key, Base64: how the service hands out tokens."""
    padder = padding.PKCS7(128).padder()
    plain = padder.update(token.encode("utf-8")) + padder.finalize()
    encryptor = Cipher(algorithms.AES(exchange_key.encode("utf-8")[:16]), modes.ECB()).encryptor()
    return base64.b64encode(encryptor.update(plain) + encryptor.finalize()).decode("ascii")


def now_utc():
    return datetime.now(timezone.utc)


def format_timestamp(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%S.") + f"{moment.microsecond // 1000:03d}Z"
