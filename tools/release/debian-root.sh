#!/usr/bin/env bash
# Prints the path of a clean Debian 12 root as a tarball, made with debootstrap from the mirror
# this machine's apt uses and kept in a cache folder, so that only the first run downloads it.
# The root is the minimal base with systemd as its init (what `systemd-nspawn -b` boots) and the
# system bus that systemd's tools talk to, nothing else; piuparts takes the same tarball as its
# base.
#
# usage: tools/release/debian-root.sh CACHE_DIR       (as root)
set -euo pipefail

cache=$1
suite=bookworm
# The first "deb" source of apt's configuration, in either of its two formats.
mirror=$(
  { cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '$1 == "URIs:" { print $2 }'
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/) { print $i; break } }'
  } | awk '!/security/ { print; exit }') || true
[ -n "$mirror" ] || { echo "debian-root: no Debian mirror in apt's sources" >&2; exit 1; }
include=systemd-sysv,dbus,ca-certificates
# The tarball's name says what it holds, so a changed mirror or list makes a new one.
key=$(printf '%s %s %s' "$suite" "$mirror" "$include" | sha256sum | head -c 12)
tarball=$cache/debian-$suite-$key.tar.gz
if [ -s "$tarball" ]; then
  echo "$tarball"
  exit 0
fi
mkdir -p "$cache"
root=$(mktemp -d "$cache/root-XXXXXX")
trap 'rm -rf "$root"' EXIT
# The root folder of the machine, which every user must be able to enter.
chmod 755 "$root"
debootstrap --variant=minbase --include="$include" "$suite" "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -n 20 "$root.log" >&2; rm -f "$root.log"; echo "debian-root: debootstrap from $mirror failed" >&2; exit 1; }
rm -f "$root.log"
# The image's own apt sources: the same mirror and suite.
printf 'deb %s %s main\n' "$mirror" "$suite" >"$root/etc/apt/sources.list"
rm -rf "$root/var/cache/apt/archives/"*.deb "$root/var/lib/apt/lists/"*_Packages
tar -C "$root" --numeric-owner -czf "$tarball.part" .
mv "$tarball.part" "$tarball"
echo "$tarball"
