#!/usr/bin/env bash
# Installs the game of the build (not the score server, whose unit and configuration go to the
# system's own folders) into a temporary prefix and checks what a desktop finds there: the program,
# a valid desktop entry, and the icon in every size of the icon theme.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component game >/dev/null
test -x "$prefix/bin/sandolin"
desktop-file-validate "$prefix/share/applications/sandolin.desktop"
grep -qx 'Icon=sandolin' "$prefix/share/applications/sandolin.desktop"
grep -qx 'Categories=Game;ArcadeGame;' "$prefix/share/applications/sandolin.desktop"
for size in 16 32 48 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/sandolin.png"
  identify -format '%wx%h' "$icon" | grep -qx "${size}x${size}" || { echo "missing or wrong: $icon"; exit 1; }
done
echo "installed: bin/sandolin, the desktop entry and 5 icon sizes"
