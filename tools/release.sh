#!/usr/bin/env bash
# Builds every artefact of a release from the committed tree into dist/, with SHA256SUMS:
#   sandolin_VERSION_amd64.deb, sandolin-scores_VERSION_amd64.deb   the Debian packages
#   sandolin-VERSION-setup.exe                                       the Windows installer (NSIS)
#   sandolin-VERSION-windows.zip                                     the portable Windows program
#   sandolin-VERSION-web.tar.gz                                      the web game, for any web server
#   THIRD-PARTY-NOTICES.txt                                          what each of them links and bundles
# The server package carries the web game in its default web root and the list of the release's
# game builds (sandolin.exe, the Debian program, sandolin.wasm) that its configuration names.
# The version is the CMake project's. The artefacts are checked (lintian, appstreamcli,
# desktop-file-validate, systemd-analyze, the Windows version information) and installed the way
# a user installs them: the Debian packages in a clean Debian 12 root booted under systemd
# (tests/packaging/debian-install.sh), by piuparts in the same root, and the installer and the
# zip under wine. Any failure stops the script with the name of the step, and dist/ is only
# replaced once everything has passed. With SOURCE_DATE_EPOCH unset, the commit's time is used,
# so two runs on the same commit give the same Debian packages, zip and web archive.
#
# usage: tools/release.sh            (as root or with sudo; SANDOLIN_JOBS=6, and
#                                     SANDOLIN_RELEASE_CACHE=/var/cache/sandolin-release keeps the
#                                     Debian root between runs)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${SANDOLIN_JOBS:-6}
work=$(mktemp -d)
staging=
cleanup() {
  rm -rf "$work"
  if [ -n "$staging" ]; then rm -rf "$staging"; fi
}
trap cleanup EXIT

failed() {
  echo "release: FAILED: $1" >&2
  [ -n "${2:-}" ] && [ -s "$2" ] && { echo "---- last lines of $(basename "$2")" >&2; tail -n 40 "$2" >&2; }
  exit 1
}
# step NAME COMMAND...: runs the command with its output in a log; stops the release if it fails.
step() {
  local name=$1 log
  shift
  log="$work/log-$(tr -c 'a-zA-Z0-9-' '-' <<<"$name" | head -c 60).txt"
  printf '== %s\n' "$name"
  "$@" >"$log" 2>&1 || failed "$name" "$log"
}

cd "$root"
[ -z "$(git status --porcelain --untracked-files=normal)" ] ||
  failed "clean tree: the working tree has uncommitted changes; commit or stash them first"
commit=$(git rev-parse HEAD)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct "$commit")}
export TZ=UTC LC_ALL=C.UTF-8
umask 022

# The committed tree alone, in a folder whose name does not reach the artefacts.
src=$work/src
mkdir -p "$src"
git archive "$commit" | tar -x -C "$src"
# Paths of the build machine are written as /build/... into the programs' debug information and
# assertion texts.
prefix_map="-ffile-prefix-map=$work=/build"

# ---- Linux: the programs and the game's Debian package
linux=$work/linux
known_builds=$work/known-builds
web=$src/build/web
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
step "Linux build: configure" env \
  CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS) $prefix_map" \
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) $prefix_map" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S "$src" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSANDOLIN_TESTS=OFF -DSANDOLIN_BENCH=OFF \
  -DSANDOLIN_INSTALL_GAMESDIR=games -DSANDOLIN_SCORES_WEB_ROOT=/usr/share/sandolin-scores/play \
  "-DCMAKE_STRIP=$src/tools/release/strip.sh" \
  "-DSANDOLIN_RELEASE_KNOWN_BUILDS=$known_builds" "-DSANDOLIN_RELEASE_WEB_FILES=$web/play"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$linux/CMakeCache.txt")
[[ "$version" =~ ^[0-9]+(\.[0-9]+){1,3}$ ]] || failed "version: the CMake project version \"$version\" is not N.N[.N[.N]]"
echo "   Sandolin $version, commit $commit, SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
step "Linux build" cmake --build "$linux" -j "$jobs"
# The game's package first: the known builds list describes its program as the package has it.
step "Debian package sandolin (CPack)" bash -c "cd '$linux' && cpack -G DEB -D CPACK_COMPONENTS_ALL=game"

# ---- Windows: sandolin.exe
mingw=$work/mingw
step "Windows build: configure" env CFLAGS="$prefix_map" CXXFLAGS="$prefix_map" \
  cmake -S "$src" -B "$mingw" -G Ninja --toolchain "$src/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DSANDOLIN_TESTS=OFF \
  "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp -Wl,-Map=$mingw/sandolin.map"
step "Windows build" cmake --build "$mingw" -j "$jobs" --target sandolin
exe=$mingw/src/backends/win32/sandolin.exe

# ---- the web game, as the README builds it
step "web build: configure" env CFLAGS="$prefix_map" CXXFLAGS="$prefix_map" bash -c "cd '$src' && cmake --preset web"
step "web build" bash -c "cd '$src' && cmake --build --preset web -j '$jobs'"
wasm=$(find "$web/play" -maxdepth 1 -name 'sandolin*.wasm' | head -n 1)
[ -n "$wasm" ] || failed "web build: no sandolin*.wasm in build/web/play"
# Served files, none of them a program of the system: read-only for everyone but the owner.
find "$web/play" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +

# ---- the known builds list and the server's package
out=$work/out
mkdir -p "$out"
cp "$linux"/sandolin_"$version"_amd64.deb "$out"/ ||
  failed "Debian packages: CPack did not write sandolin_${version}_amd64.deb"
game_files=$work/game-files
dpkg-deb -x "$out/sandolin_${version}_amd64.deb" "$game_files"
# Each line as the server itself describes a build, with the integrity function of the game.
describe_build() { "$linux/scores/sandolin-scores" describe-build --game-version "$version" "$@"; }
{
  echo "# The game's program files of Sandolin $version: VERSION INTEGRITY LENGTH NAME, one a line."
  describe_build "$exe" "sandolin.exe (Windows)"
  describe_build "$game_files/usr/games/sandolin" "sandolin (Debian amd64)"
  describe_build "$wasm" "$(basename "$wasm") (web)"
} >"$known_builds" 2>"$work/log-known-builds.txt" || failed "known builds list" "$work/log-known-builds.txt"
sed 's/^/   /' "$known_builds"
step "Debian package sandolin-scores (CPack)" bash -c "cd '$linux' && cpack -G DEB -D CPACK_COMPONENTS_ALL=scores"
cp "$linux"/sandolin-scores_"$version"_amd64.deb "$out"/ ||
  failed "Debian packages: CPack did not write sandolin-scores_${version}_amd64.deb"
# The release before this one for the upgrade test: the same packages with a lower version.
previous=$work/previous
step "Debian packages of a previous version (CPack)" bash -c "cd '$linux' &&
  cpack -G DEB -B '$previous' -D 'CPACK_DEBIAN_PACKAGE_VERSION=$version~previous'"

# The web files for other web servers, in a folder of the release's name with the licences (the
# server package's copyright file, which names each file), without the build machine's owners
# and times.
web_name=sandolin-$version-web
mkdir -p "$work/web-archive"
cp -a "$web/play" "$work/web-archive/$web_name"
cp "$src/LICENSE" "$work/web-archive/$web_name/LICENSE.txt"
sed 's|usr/share/sandolin-scores/play/||' "$src/packaging/debian/sandolin-scores/copyright" >"$work/web-archive/$web_name/COPYRIGHT.txt"
chmod 644 "$work/web-archive/$web_name"/*.txt
step "web archive" bash -c "set -o pipefail; tar --sort=name --mtime='@$SOURCE_DATE_EPOCH' --owner=0 --group=0 \
  --numeric-owner -C '$work/web-archive' -cf - '$web_name' | gzip -9n >'$out/$web_name.tar.gz'"

step "third-party notices" /usr/bin/python3 "$src/tools/release/third_party_notices.py" \
  --table "$src/packaging/third-party.txt" --resources "$src/resources" --out "$out/THIRD-PARTY-NOTICES.txt" \
  --elf "sandolin_${version}_amd64.deb=$linux/src/backends/linux/desktop/sandolin" \
  --elf "sandolin-scores_${version}_amd64.deb=$linux/scores/sandolin-scores" \
  --elf "sandolin-scores_${version}_amd64.deb=$linux/tools/sim/sandolin-sim" \
  --dlopen "sandolin_${version}_amd64.deb=libcurl.so.4" \
  --pe-map "sandolin.exe (installer and zip)=$exe=$mingw/sandolin.map" --build-root "$work"

zip_name=sandolin-$version-windows
files=$work/$zip_name
mkdir -p "$files"
cp "$exe" "$files/sandolin.exe"
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
sed "s/@VERSION@/$version/g" "$src/packaging/windows/README.txt" >"$work/README.txt"
crlf "$work/README.txt" "$files/README.txt"
crlf "$src/LICENSE" "$files/LICENSE.txt"
crlf "$out/THIRD-PARTY-NOTICES.txt" "$files/THIRD-PARTY-NOTICES.txt"
chmod 644 "$files"/*
touch -h -d "@$SOURCE_DATE_EPOCH" "$files" "$files"/*
step "portable zip" bash -c "cd '$work' && find '$zip_name' -print | sort | zip -X -D -9 -q '$out/$zip_name.zip' -@"

version4=$(awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 }' <<<"$version")
step "Windows installer (makensis)" makensis -V2 -DVERSION="$version" -DVERSION4="$version4" -DFILES="$files" \
  -DICON="$src/resources/icon-340.ico" -DOUTFILE="$out/sandolin-$version-setup.exe" \
  "$src/packaging/windows/sandolin.nsi"

# ---- checks of the artefacts as files
check_pe="$src/tools/release/check_pe.py"
step "version information and icon of sandolin.exe" "$check_pe" "$exe" "$version"
step "version information and icon of the installer" "$check_pe" "$out/sandolin-$version-setup.exe" "$version"
for package in sandolin sandolin-scores; do
  deb=$out/${package}_${version}_amd64.deb
  step "lintian $package" bash -c "set -o pipefail; lintian --fail-on error '$deb' | tee '$work/lintian-$package.txt'"
  grep -q . "$work/lintian-$package.txt" && sed 's/^/   /' "$work/lintian-$package.txt"
done
unpacked=$work/unpacked
dpkg-deb -x "$out/sandolin_${version}_amd64.deb" "$unpacked"
dpkg-deb -x "$out/sandolin-scores_${version}_amd64.deb" "$unpacked"
step "AppStream metainfo (appstreamcli validate --no-net)" \
  appstreamcli validate --no-net "$unpacked/usr/share/metainfo/example.brimlo.Sandolin.metainfo.xml"
grep -q "<release version=\"$version\"" "$unpacked/usr/share/metainfo/example.brimlo.Sandolin.metainfo.xml" ||
  failed "AppStream metainfo: no release $version"
step "desktop entry (desktop-file-validate)" desktop-file-validate "$unpacked/usr/share/applications/sandolin.desktop"
step "manual pages" bash -c "man -l '$unpacked/usr/share/man/man6/sandolin.6.gz' >/dev/null &&
                             man -l '$unpacked/usr/share/man/man8/sandolin-scores.8.gz' >/dev/null"
no_comment() {
  local program
  for program in usr/games/sandolin usr/sbin/sandolin-scores usr/libexec/sandolin-scores/sandolin-sim; do
    readelf -S "$unpacked/$program" | grep -q '\.comment' && { echo "$program has a .comment section"; return 1; }
  done
  return 0
}
step "the packaged programs without .comment sections" no_comment
step "the web archive holds the served files and their licences" bash -c "tar -tzf '$out/$web_name.tar.gz' >'$work/web-files' &&
  grep -qx '$web_name/index.html' '$work/web-files' && grep -qx '$web_name/$(basename "$wasm")' '$work/web-files' &&
  grep -qx '$web_name/COPYRIGHT.txt' '$work/web-files' && grep -qx '$web_name/LICENSE.txt' '$work/web-files'"
step "packaging metadata (tests/packaging/check-metadata.sh)" "$src/tests/packaging/check-metadata.sh" "$linux"

# ---- installed the way users install them
cache=${SANDOLIN_RELEASE_CACHE:-/var/cache/sandolin-release}
step "a clean Debian 12 root (debootstrap, cached in $cache)" bash -c "'$src/tools/release/debian-root.sh' '$cache' >'$work/root-tarball'"
root_tarball=$(cat "$work/root-tarball")
mirror=$(tar -xzOf "$root_tarball" ./etc/apt/sources.list | awk '$1 == "deb" { print $2; exit }')
# The browser tests' pinned playwright-core drives Chromium to watch a verified replay.
mkdir -p "$work/playwright"
step "playwright-core (npm ci)" bash -c "cp '$src/tests/web/package.json' '$src/tests/web/package-lock.json' '$work/playwright/' &&
  cd '$work/playwright' && npm ci --no-audit --no-fund --silent"
step "install test of the Debian packages under systemd (systemd-nspawn)" "$src/tests/packaging/debian-install.sh" \
  "$out" "$version" "$previous" "$root_tarball" "$work/playwright/node_modules" "$cache/apt-archives"
grep -E '^  (ok|FAIL) |pulled in' "$work"/log-install-test-of-the-Debian-packages*.txt | sed 's/^/ /'
for package in sandolin sandolin-scores; do
  step "piuparts $package" piuparts --basetgz="$root_tarball" --mirror="$mirror" --distribution=bookworm \
    --tmpdir=/var/tmp --no-upgrade-test "$out/${package}_${version}_amd64.deb"
done
step "install test of the Windows installer and zip under wine" \
  "$src/tests/packaging/windows-install.sh" "$out" "$version"
grep -E '^  (ok|FAIL) ' "$work"/log-install-test-of-the-Windows*.txt | sed 's/^/ /'

( cd "$out" && sha256sum -- * >SHA256SUMS )
# dist/ is replaced in one rename, from a folder beside it on the same file system.
staging=$(mktemp -d "$root/.dist-XXXXXX")
cp -p "$out"/* "$staging"/
chmod 755 "$staging"
rm -rf "$root/dist"
mv "$staging" "$root/dist"
staging=
echo "release $version written to dist/:"
( cd "$root/dist" && sed 's/^/   /' SHA256SUMS )
