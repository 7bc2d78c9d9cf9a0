#!/usr/bin/env python3
"""Prints the fields of the score form a request file holds, unscrambled with the score server's
key, as NAME=VALUE lines; with a program file also checks fields f8 and f9 (integrity value and
length) against that file and exits 1 when they differ.

usage: form_fields.py REQUEST_FILE KEY_HEX [PROGRAM_FILE]"""

import json
import sys
import urllib.parse
import zlib

PLAIN_FIELDS = {"f2"}


def main():
    requests = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
    if not requests:
        print("no request reached the server")
        return 1
    key = bytes.fromhex(sys.argv[2])
    request = requests[-1]
    print("path=" + request["path"])
    print("contentType=" + str(request["contentType"]))
    fields = {}
    for name, value in urllib.parse.parse_qsl(request["body"], keep_blank_values=True):
        if name not in PLAIN_FIELDS:
            raw = bytes.fromhex(value)
            value = bytes(b ^ key[i % len(key)] for i, b in enumerate(raw)).decode("latin-1")
        fields[name] = value
        print(f"{name}={value}")
    if len(sys.argv) > 3:
        data = open(sys.argv[3], "rb").read()
        expected = (str(zlib.crc32(data) & 0xFFFFFFFF), str(len(data)))
        if (fields.get("f8"), fields.get("f9")) != expected:
            print(f"integrity and length {fields.get('f8')} {fields.get('f9')}, the program file has {expected}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
