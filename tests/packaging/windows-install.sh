#!/usr/bin/env bash
# Installs the Windows release the way a player does, under wine64 in a fresh prefix on a virtual
# X display of its own (tests/support/x-session.sh): the installer silently (/S), which must put sandolin.exe and the
# Start-menu shortcut in the user's folders and the "Apps and features" entry in the registry;
# the installed program must start and show its window; the silent uninstall must remove them.
# Uninstalled by hand, it asks whether to keep the settings and the replays; answered No, it
# removes both. The portable zip must hold the same program with its readme and licences.
#
# usage: tests/packaging/windows-install.sh DIST_DIR VERSION
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dist=$1
version=$2
installer=$dist/sandolin-$version-setup.exe
zip=$dist/sandolin-$version-windows.zip
for needed in "$installer" "$zip"; do
  [ -s "$needed" ] || { echo "missing $needed" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
  set +e
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "${session_pid:-}" ] && kill "$session_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {
  local what=$1
  shift
  if "$@"; then printf '  ok   %s\n' "$what"; else printf '  FAIL %s\n' "$what"; failures=$((failures + 1)); fi
}
# until SECONDS COMMAND...: true as soon as the command succeeds, false after the deadline.
until_true() {
  local deadline=$((SECONDS + $1))
  shift
  while ! "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

echo "-- the portable zip"
unzip -q "$zip" -d "$work/zip"
folder=$work/zip/sandolin-$version-windows
for file in sandolin.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  check "the zip holds $file" test -s "$folder/$file"
done
check "the zip holds nothing else" test "$(find "$work/zip" -type f | wc -l)" -eq 4

echo "-- wine session"
"$here/../support/x-session.sh" --logs "$work" >"$work/display" 2>"$work/x-session.log" &
session_pid=$!
# The session gives up on its own when the display or the window manager does not come up.
until_true 150 test -s "$work/display" || { echo "the virtual X display did not start" >&2; cat "$work/x-session.log" >&2; exit 1; }
DISPLAY=$(cat "$work/display")
export DISPLAY
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
# Each step of the set-up says what failed, with its log.
setup_failed() { echo "wine set-up failed: $1" >&2; [ -s "${2:-}" ] && tail -20 "$2" >&2; exit 1; }
wineboot -i >"$work/wineboot.log" 2>&1 || setup_failed "wineboot -i" "$work/wineboot.log"
wineserver -w
# No audio driver: the program runs silently, as on machines without a sound card.
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f >"$work/reg.log" 2>&1 ||
  setup_failed "wine reg add (the audio driver)" "$work/reg.log"
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
[ -n "$user_dir" ] || setup_failed "no user folder in the new prefix"
install_dir=$user_dir/AppData/Local/Programs/Sandolin
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Sandolin.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sandolin'
reg_value() { wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^  /, ""); print }'; }

echo "-- silent install"
check "the installer ends with status 0" wine "$installer" /S
wineserver -w
check "sandolin.exe is in the user's programs folder" test -s "$install_dir/sandolin.exe"
check "it is the zip's sandolin.exe" cmp -s "$install_dir/sandolin.exe" "$folder/sandolin.exe"
check "the readme and licences beside it" test -s "$install_dir/LICENSE.txt" -a -s "$install_dir/THIRD-PARTY-NOTICES.txt" -a -s "$install_dir/README.txt"
check "the uninstaller beside it" test -s "$install_dir/uninstall.exe"
check "the Start-menu shortcut" test -s "$shortcut"
check "Apps and features: the name" test "$(reg_value DisplayName)" = Sandolin
check "Apps and features: the version" test "$(reg_value DisplayVersion)" = "$version"
check "Apps and features: the publisher" test "$(reg_value Publisher)" = brimlo
check "Apps and features: the publisher's site" test "$(reg_value URLInfoAbout)" = http://www.brimlo.example/
check "Apps and features: the help link" test "$(reg_value HelpLink)" = http://www.brimlo.example/
check "Apps and features: the icon is the program's" bash -c '[[ "$1" == *'"'"'\Programs\Sandolin\sandolin.exe,0'"'"' ]]' _ "$(reg_value DisplayIcon)"
check "Apps and features: the uninstaller" bash -c '[[ "$1" == *uninstall.exe* ]]' _ "$(reg_value UninstallString)"
check "no administrator rights: nothing under HKEY_LOCAL_MACHINE" \
  bash -c '! wine reg query "HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sandolin" >/dev/null 2>&1'

echo "-- the installed program"
( cd "$install_dir" && wine sandolin.exe >"$work/game.log" 2>&1 ) &
check "the installed program shows its window" until_true 60 xdotool search --onlyvisible --name '^Sandolin$'
wineserver -k 2>/dev/null || true
wineserver -w

echo "-- silent uninstall"
# The uninstaller asks whether to keep the settings and the replays; silently it keeps them.
replays=$user_dir/AppData/Local/brimlo/Sandolin/replays
with_settings_and_replay() {
  wine reg add 'HKCU\SOFTWARE\brimlo\Sandolin' /v language /t REG_DWORD /d 1 /f >/dev/null 2>&1
  mkdir -p "$replays" && printf 'a replay' >"$replays/last.sndr"
}
with_settings_and_replay
check "the uninstaller ends with status 0" wine "$install_dir/uninstall.exe" /S
# The uninstaller copies itself to a temporary folder and goes on from there.
check "sandolin.exe is removed" until_true 60 test ! -e "$install_dir/sandolin.exe"
check "the program's folder is removed" until_true 60 test ! -e "$install_dir"
check "the shortcut is removed" until_true 10 test ! -e "$shortcut"
check "the Apps and features entry is removed" until_true 10 bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "the settings are kept" bash -c "wine reg query 'HKCU\SOFTWARE\brimlo\Sandolin' /v language 2>/dev/null | grep -q 0x1"
check "the replays are kept" test -s "$replays/last.sndr"

echo "-- uninstall by hand, keeping neither the settings nor the replays"
wine "$installer" /S
wineserver -w
with_settings_and_replay
# At least N windows of the uninstaller on the screen.
uninstaller_windows() { [ "$(xdotool search --onlyvisible --name '^Sandolin Uninstall' 2>/dev/null | wc -l)" -ge "$1" ]; }
( wine "$install_dir/uninstall.exe" >"$work/uninstall.log" 2>&1 ) &
check "the uninstaller shows its window" until_true 60 uninstaller_windows 1
# Its first page asks to confirm: Enter presses "Uninstall". Then it asks whether to keep the
# settings, in a message box of the same title: "n" answers No.
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Sandolin Uninstall' | head -1)" 2>/dev/null || true
xdotool key Return
check "it asks whether to keep the settings and the replays" until_true 60 uninstaller_windows 2
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Sandolin Uninstall' | tail -1)" 2>/dev/null || true
xdotool key n
check "answered No, the settings are removed" \
  until_true 60 bash -c "! wine reg query 'HKCU\SOFTWARE\brimlo\Sandolin' >/dev/null 2>&1"
check "and the replays, with their folders" until_true 30 test ! -e "$user_dir/AppData/Local/brimlo"
check "and the program" until_true 30 test ! -e "$install_dir/sandolin.exe"
wineserver -k 2>/dev/null || true

[ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "every check passed"
