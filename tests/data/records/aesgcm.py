#!/usr/bin/env python3
"""Seals and opens files in the history store's sealed form with an independent AES-GCM.

usage: aesgcm.py seal|open KEY_HEX CONTEXT INPUT OUTPUT
"""
import os
import sys

from cryptography.hazmat.primitives.ciphers.aead import AESGCM


def main():
    action, key_hex, context, source, target = sys.argv[1:6]
    cipher = AESGCM(bytes.fromhex(key_hex))
    with open(source, "rb") as f:
        data = f.read()
    if action == "seal":
        nonce = os.urandom(12)
        result = b"\x01" + nonce + cipher.encrypt(nonce, data, context.encode("utf-8"))
    else:
        if data[:1] != b"\x01":
            sys.exit("not sealed")
        result = cipher.decrypt(data[1:13], data[13:], context.encode("utf-8"))
    with open(target, "wb") as f:
        f.write(result)


main()
