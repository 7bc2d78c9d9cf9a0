#!/usr/bin/env python3
"""Checks that every acknowledged registration ("email<TAB>score" lines) is stored exactly once and
that no registration is stored twice. DATABASE is an SQLite file or a postgresql:// URL (via psql)."""
import collections
import sqlite3
import subprocess
import sys

QUERY = "SELECT u.email, r.score FROM registrations r JOIN users u ON u.id = r.user_id"


def stored_rows(database):
    if database.startswith(("postgresql://", "postgres://")):
        out = subprocess.run(["psql", database, "-At", "-F", "\t", "-c", QUERY], check=True,
                             capture_output=True, text=True).stdout
        return [(line.split("\t")[0], int(line.split("\t")[1])) for line in out.splitlines() if line]
    with sqlite3.connect(database) as connection:
        return [(email, int(score)) for email, score in connection.execute(QUERY)]


def main():
    database, acknowledged_files = sys.argv[1], sys.argv[2:]
    stored = collections.Counter(stored_rows(database))
    acknowledged = []
    for name in acknowledged_files:
        with open(name) as lines:
            acknowledged += [(email, int(score)) for email, score in (line.rstrip("\n").split("\t") for line in lines)]
    missing = [entry for entry in acknowledged if stored[entry] == 0]
    twice = [entry for entry, count in stored.items() if count > 1]
    print("acknowledged %d, stored %d, acknowledged but missing %d, stored twice %d"
          % (len(acknowledged), sum(stored.values()), len(missing), len(twice)))
    if missing or twice:
        print("FAULT: missing %s, twice %s" % (missing[:5], twice[:5]))
        sys.exit(1)


if __name__ == "__main__":
    main()
