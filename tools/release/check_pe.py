#!/usr/bin/python3
"""Checks that a Windows program carries the release's version information and an icon.

usage: check_pe.py FILE VERSION

Exits 0 when FILE is a 64-bit PE file whose version resource says ProductVersion VERSION with a
fixed version that starts with VERSION's numbers, names the company, the product and the
copyright, and which holds an icon group; else prints what is missing and exits 1.
"""
import sys

import pefile

RT_GROUP_ICON = 14


def main():
    path, version = sys.argv[1], sys.argv[2]
    pe = pefile.PE(path)
    problems = []
    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
        problems.append("not a 64-bit program")
    strings = {}
    for info in getattr(pe, "FileInfo", [[]])[0]:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    if strings.get("ProductVersion") != version:
        problems.append(f"ProductVersion is {strings.get('ProductVersion')!r}, not {version!r}")
    for key in ("CompanyName", "ProductName", "FileDescription", "LegalCopyright"):
        if not strings.get(key):
            problems.append(f"no {key} in the version information")
    fixed = getattr(pe, "VS_FIXEDFILEINFO", [None])[0]
    numbers = [int(n) for n in version.split(".")] + [0] * 4
    if fixed is None:
        problems.append("no fixed version information")
    else:
        found = [fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
                 fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF]
        if found != numbers[:4]:
            problems.append(f"fixed product version is {found}, not {numbers[:4]}")
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    types = [entry.id for entry in resources.entries] if resources else []
    if RT_GROUP_ICON not in types:
        problems.append("no icon")
    for problem in problems:
        print(f"{path}: {problem}", file=sys.stderr)
    if not problems:
        print(f"{path}: version {version} ({strings.get('CompanyName')}, {strings.get('FileDescription')},"
              f" {strings.get('LegalCopyright')}), icon")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
