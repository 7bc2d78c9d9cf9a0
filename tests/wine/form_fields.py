#!/usr/bin/env python3
"""Writes the fields of the last score form a request file holds, unscrambled with the score
server's key, as NAME=VALUE lines to OUTPUT_FILE, and checks fields f8 and f9 (integrity value and
length) against the program file: exits 1 when they differ or no form arrived.

usage: form_fields.py REQUEST_FILE KEY_HEX PROGRAM_FILE OUTPUT_FILE"""

import json
import sys
import urllib.parse
import zlib

PLAIN_FIELDS = {"f2"}


def main():
    request_file, key_hex, program_file, output_file = sys.argv[1:5]
    try:
        requests = [json.loads(line) for line in open(request_file, encoding="utf-8") if line.strip()]
        requests = [request for request in requests if request["path"].startswith("/r0005.asp")]
    except FileNotFoundError:
        requests = []
    if not requests:
        print("no request reached the server")
        return 1
    key = bytes.fromhex(key_hex)
    request = requests[-1]
    out = open(output_file, "w", encoding="utf-8")
    print("path=" + request["path"], file=out)
    print("contentType=" + str(request["contentType"]), file=out)
    fields = {}
    for name, value in urllib.parse.parse_qsl(request["body"], keep_blank_values=True):
        if name not in PLAIN_FIELDS:
            raw = bytes.fromhex(value)
            value = bytes(b ^ key[i % len(key)] for i, b in enumerate(raw)).decode("latin-1")
        fields[name] = value
        print(f"{name}={value}", file=out)
    data = open(program_file, "rb").read()
    expected = (str(zlib.crc32(data) & 0xFFFFFFFF), str(len(data)))
    if (fields.get("f8"), fields.get("f9")) != expected:
        print(f"integrity and length {fields.get('f8')} {fields.get('f9')}, the program file has {expected}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
