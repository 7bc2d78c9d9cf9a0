#!/usr/bin/env python3
"""Checks that every portable library includes only the folders it declares.

The build lets a file include a folder's headers when its library links that folder's library,
directly or through a library that links it publicly; this check asks for the direct
declaration: a file of src/<folder> may include the folders its library links, PUBLIC or PRIVATE,
on its sandolin_layer line of CMakeLists.txt. Prints each include that the declarations do not
cover and exits 1 when there is one.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
layer_line = re.compile(r"^sandolin_layer\((\S+) (\S+)(.*)\)\s*$")
include_line = re.compile(r'^\s*#\s*include\s+"([a-z]+)/[^"]+"')

folder_of = {}
declared = {}
for line in (root / "CMakeLists.txt").read_text().splitlines():
    match = layer_line.match(line)
    if not match:
        continue
    library, folder, rest = match.groups()
    folder_of[library] = folder
    public, private, kind = set(), set(), None
    for word in rest.split():
        if word in ("PUBLIC", "PRIVATE"):
            kind = word
        elif kind == "PUBLIC":
            public.add(word)
        elif kind == "PRIVATE":
            private.add(word)
    declared[folder] = (public, private)

faults = []
for folder, (public, private) in declared.items():
    allowed = {folder} | {folder_of[lib] for lib in public | private if lib in folder_of}
    for path in sorted((root / "src" / folder).glob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for number, text in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = include_line.match(text)
            if match and match.group(1) in folder_of.values() and match.group(1) not in allowed:
                faults.append(f"{path.relative_to(root)}:{number}: includes {match.group(1)}/, "
                              f"but sandolin_{folder} does not link sandolin_{match.group(1)}")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
