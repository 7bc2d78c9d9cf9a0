#!/usr/bin/python3
"""Writes the third-party notice of a release from what its programs really link.

For an ELF program, the libraries it names (DT_NEEDED) are looked up with ldconfig; for a PE
program, the linker map lists the archives and objects that went into it. Each file is mapped to
its Debian package with dpkg -S and each package must have a line in the licence table; every
file under resources/ (embedded in every program) must match a data line of it. Anything
without a line stops the release, naming it. An artefact named by several --elf holds those
programs together and gets one section.

usage: third_party_notices.py --table FILE --resources DIR --out FILE --build-root DIR
           [--elf ARTEFACT=PROGRAM]... [--dlopen ARTEFACT=SONAME]... [--pe-map ARTEFACT=PROGRAM=MAP]...
"""
import argparse
import fnmatch
import os
import re
import subprocess
import sys


def read_table(path):
    packages, data = {}, []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 4:
                sys.exit(f"{path}:{number}: four tab-separated fields expected")
            if "/" in fields[0]:
                data.append(fields)
            else:
                packages[fields[0]] = fields
    return packages, data


def package_of(path):
    real = os.path.realpath(path)
    for candidate in (path, real):
        result = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if result.returncode == 0:
            return result.stdout.split(":", 1)[0].split(",")[0].strip()
    return None


def elf_libraries(program):
    dump = subprocess.run(["objdump", "-p", program], capture_output=True, text=True, check=True).stdout
    needed = re.findall(r"^\s*NEEDED\s+(\S+)", dump, re.M)
    cache = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True, check=True).stdout
    found = {}
    for name in needed:
        match = re.search(rf"^\s*{re.escape(name)} \(libc6,x86-64[^)]*\) => (\S+)", cache, re.M)
        found[name] = match.group(1) if match else None
    return found


def dlopened(artefact, items):
    """The libraries an artefact loads by name at run time (ARTEFACT=SONAME), which no DT_NEEDED names."""
    cache = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True, check=True).stdout
    found = {}
    for item in items:
        owner, name = item.split("=", 1)
        if owner == artefact:
            match = re.search(rf"^\s*{re.escape(name)} \(libc6,x86-64[^)]*\) => (\S+)", cache, re.M)
            found[name] = match.group(1) if match else None
    return found


def pe_inputs(map_file, build_root):
    """The archives the linker took members from and the objects it loaded, outside the build."""
    with open(map_file, encoding="utf-8", errors="replace") as text:
        lines = text.read().splitlines()
    inputs = set()
    for line in lines:
        member = re.match(r"^(/\S+\.a)\(", line)
        if member:
            inputs.add(os.path.normpath(member.group(1)))
        loaded = re.match(r"^LOAD (/\S+\.o)$", line)
        if loaded:
            inputs.add(os.path.normpath(loaded.group(1)))
    return sorted(path for path in inputs if not path.startswith(build_root))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--build-root", required=True)
    parser.add_argument("--elf", action="append", default=[])
    parser.add_argument("--pe-map", action="append", default=[])
    parser.add_argument("--dlopen", action="append", default=[])
    args = parser.parse_args()
    packages, data = read_table(args.table)
    problems = []
    sections = []

    def entry(package, what, artefact):
        if package is None:
            problems.append(f"{artefact}: {what} belongs to no Debian package")
            return None
        if package not in packages:
            problems.append(f"{artefact}: {what} (package {package}) has no line in {args.table}")
            return None
        return package

    # An artefact that holds several programs (the server and its verifier) is one section.
    elf_sections = {}
    for item in args.elf:
        artefact, program = item.split("=", 1)
        if artefact not in elf_sections:
            elf_sections[artefact] = {}
            sections.append((artefact, elf_sections[artefact]))
            libraries = dlopened(artefact, args.dlopen)
        else:
            libraries = {}
        used = elf_sections[artefact]
        libraries.update(elf_libraries(program))
        for name, path in libraries.items():
            package = entry(package_of(path) if path else None, name, artefact)
            if package:
                used.setdefault(package, []).append(name)
    for item in args.pe_map:
        artefact, program, map_file = item.split("=", 2)
        used = {}
        for path in pe_inputs(map_file, os.path.realpath(args.build_root)):
            package = entry(package_of(path), path, artefact)
            if package:
                used.setdefault(package, []).append(os.path.basename(path))
        sections.append((artefact, used))

    resources = sorted(os.listdir(args.resources))
    bundled = {}
    for name in resources:
        rule = next((row for row in data if fnmatch.fnmatch("resources/" + name, row[0])), None)
        if rule is None:
            problems.append(f"resources/{name} has no data line in {args.table}")
        else:
            bundled.setdefault(rule[0], []).append(name)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1

    out = ["Sandolin: third-party notices", "",
           "Sandolin itself is under the MIT License (LICENSE). This file lists, for each artefact of",
           "the release, every library linked into it and every data file it bundles, with its licence.",
           "The Debian packages link the system's shared libraries, each of which comes with its own",
           "package and copyright file (/usr/share/doc/PACKAGE/copyright); sandolin.exe is linked",
           "statically and holds the libraries named in its section.", ""]
    for artefact, used in sections:
        out += [artefact, "-" * len(artefact)]
        for package in sorted(used):
            _, project, licence, how = packages[package]
            out.append(f"  {project}: {licence}; {how} ({', '.join(sorted(set(used[package])))}; Debian package {package})")
        out.append("  Data files: see below.")
        out.append("")
    out += ["Data files bundled in every program", "-----------------------------------"]
    for rule, names in bundled.items():
        row = next(r for r in data if r[0] == rule)
        out.append(f"  {row[1]}: {row[2]}; {row[3]} ({', '.join(names)})")
    out.append("")
    out.append("No other data file is bundled; the music's soundfont is the system's (Debian package")
    out.append("timgm6mb-soundfont, GPL-2), recommended by the package sandolin and not part of it.")
    with open(args.out, "w", encoding="utf-8") as notice:
        notice.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
