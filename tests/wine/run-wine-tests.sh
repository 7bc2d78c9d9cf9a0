#!/usr/bin/env bash
# The tests of sandolin.exe: its import table, then the program under wine64 on a desktop of its
# own (a virtual X server with openbox, from tests/support/x-session.sh as for the desktop tests),
# in a fresh wine prefix made once for the run, driven with xdotool like a user, read back with
# screenshots, the window probe and `wine reg query`, with a loopback score server. The reference
# frames come from the headless program. Every check waits for what it looks for, up to a
# generous deadline, so that a loaded machine only makes the run slower.
#
# usage: tests/wine/run-wine-tests.sh [MINGW_BUILD_DIR [SANDOLIN_SIM]]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${SANDOLIN_WINE_DESKTOP:-}" ]; then
  SANDOLIN_WINE_DESKTOP=1 exec "$root/tests/support/x-session.sh" -- "$0" "$@"
fi
build=${1:-$root/build/mingw}
sim=${2:-$root/build/default/tools/sim/sandolin-sim}
exe=$build/src/backends/win32/sandolin.exe
probe_exe=$build/tests/wine/sandolin-probe.exe
here=$root/tests/wine

for needed in "$exe" "$probe_exe" "$sim"; do
  [ -e "$needed" ] || { echo "missing $needed: build the mingw and default presets first" >&2; exit 2; }
done

failures=0
shots=0
pass() { printf '  ok   %s\n' "$*"; }
fail() {
  printf '  FAIL %s\n' "$*"
  failures=$((failures + 1))
  [ -n "${DISPLAY:-}" ] && import -window root "$work/failure-$failures.png" 2>/dev/null || true
}
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }
section() { printf '\n-- %s\n' "$*"; }
# Generous: only a failing check waits this long.
patience=120
# Asks until the command succeeds, for at most the given seconds. When the time runs out it says
# which wait that was (the line of this script and what it asked), unless `quietly` is set: a poll
# whose end is part of the scenario, such as glasses served until a dialog appears.
wait_for() {
  local limit=$1; shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      [ -n "${quietly:-}" ] ||
        printf '       waited %s s in vain (line %s): %s\n' "$limit" "${BASH_LINENO[${#BASH_LINENO[@]} - 2]}" "$*"
      return 1
    fi
    sleep 0.1
  done
}
# A check of what the program shows once it has reacted: asked until it holds.
check_soon() { local what=$1; shift; check "$what" wait_for "$patience" "$@"; }

# ---------------------------------------------------------------------------------------------
section "import table"
allowed='^(ADVAPI32|GDI32|KERNEL32|msvcrt|ole32|SHELL32|USER32|WINMM)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
printf '       %s\n' $imports
check "only Windows system DLLs are imported" \
  bash -c "[ -n \"\$1\" ] && ! grep -Eiv '$allowed' <<<\"\$1\"" _ "$imports"
check "the internet library is not linked" bash -c "! grep -qi wininet <<<\"\$1\"" _ "$imports"
check "the program is a 64-bit GUI program" \
  bash -c "x86_64-w64-mingw32-objdump -f \"\$1\" | grep -q 'pei-x86-64' &&
           x86_64-w64-mingw32-objdump -p \"\$1\" | grep -Eq 'Subsystem\s+0*2\s'" _ "$exe"
if grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" 2>/dev/null; then
  check "the release program is shipped without its symbol table" \
    bash -c "x86_64-w64-mingw32-nm \"\$1\" 2>&1 | grep -q 'no symbols' &&
             ! x86_64-w64-mingw32-objdump -h \"\$1\" | grep -q '\.debug'" _ "$exe"
fi

# ---------------------------------------------------------------------------------------------
section "wine session"
work=$(mktemp -d)
cleanup() {
  set +e
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null
  wait 2>/dev/null
  if [ -n "${SANDOLIN_WINE_KEEP:-}" ]; then
    mkdir -p "$SANDOLIN_WINE_KEEP" && cp -r "$work"/*.log "$work"/*.png "$work"/*.txt "$work"/*.jsonl "$SANDOLIN_WINE_KEEP"/ 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Loopback requests must not go to a proxy of the environment.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64
# Keeps wine from offering its .NET and browser-engine installers, which would block the start.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >"$work/wineboot.log" 2>&1
wineserver -w
# No audio driver: no wave and no MIDI device, as on the CI machines.
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f >/dev/null 2>&1
settings='HKCU\SOFTWARE\brimlo\Sandolin'
identity='HKCU\SOFTWARE\brim-lo\ComputerID'
game_dir=$work/game
mkdir -p "$game_dir"
cp "$exe" "$game_dir/sandolin.exe"
cp "$probe_exe" "$work/probe.exe"
echo "  display $DISPLAY, prefix $WINEPREFIX"

probe() { wine "$work/probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
reg_query() { wine reg query "$@" 2>/dev/null | tr -d '\r'; }
reg_value() { reg_query "$1" /v "$2" | awk -v name="$2" '$1 == name { print $3 }'; }

# The program started as a user would, from its folder; its exit status lands in a file.
start_game() {
  rm -f "$work/exit-status"
  # Wine differs from Windows here: a key released after the window that took its press is gone
  # stays down in wine's key state, so the program would wait for Enter to be released before it
  # opens its window, and a stuck Escape would end each menu as it opens. The releases of the
  # keys the tests press are delivered by hand.
  probe release 9 13 18 27 32 37 38 39 40 121 122 >/dev/null
  ( cd "$game_dir" && { env "$@" wine sandolin.exe >"$work/game.log" 2>&1; echo $? >"$work/exit-status"; } ) &
  if wait_for "$patience" window_shown; then
    focus_game
    return 0
  fi
  echo "the window did not appear" >&2
  import -window root "$work/no-window.png"
  return 1
}
# Shown: its client area is there and its window is mapped.
window_shown() { probe client >/dev/null && [ -n "$(xdotool search --onlyvisible --name '^Sandolin$' | head -1)" ]; }
game_window() { xdotool search --name '^Sandolin$' | head -1; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Activating a window that is already active would end a menu mode begun by the keys before.
focus_game() {
  local id
  id=$(game_window)
  [ -n "$id" ] || return 0
  is_active "$id" && return 0
  # With --sync, xdotool returns once the window manager has made it active.
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
}
exited() { [ -s "$work/exit-status" ]; }
wait_exit() {
  if wait_for "$patience" exited; then cat "$work/exit-status"; else echo timeout; fi
}
close_game() { probe syscommand 61536 >/dev/null || true; wait_exit >/dev/null; }
# The keys at a user's pace; what they do is waited for by the checks that follow.
keys() { focus_game; xdotool key --delay 150 "$@"; }
# A key pressed until the check holds: the best-score prompt appears by itself and keeps the keys
# pressed in its first half second out.
press_until() { local key=$1; shift; keys "$key"; "$@"; }
# The menu from the keyboard: F10, then the keys that walk to the item. Wine differs from Windows
# here: the first key after its window became active can be lost, so a harmless Escape goes ahead.
menu_keys() { keys Escape F10 "$@"; }
# The frame area of the client, as raw RGB.
frame_hash() {
  local x y
  read -r x y < <(probe origin)
  import -window root -crop "420x263+$x+$y" +repage "$work/frame-$((++shots)).png"
  convert "$work/frame-$shots.png" rgb:- | md5sum | cut -d' ' -f1
}
# The bottom band of the frame, where the score and the lives are shown.
band_hash() {
  local x y
  read -r x y < <(probe origin)
  import -window root -crop "420x20+$x+$((y + 243))" +repage "$work/band-$((++shots)).png"
  convert "$work/band-$shots.png" rgb:- | md5sum | cut -d' ' -f1
}
reference_hashes() {
  local dir=$1
  for frame in "$dir"/tick-*.png; do convert "$frame" rgb:- | md5sum | cut -d' ' -f1; done | sort -u
}
menu_is() { [ "$(probe menubar "$@")" = same ]; }
buttons_include() { probe buttons | grep -Fxq -- "$1"; }
rect_is() { [ "$(probe rect)" = "$1" ]; }
client_is() { [ "$(probe client)" = "$1" ]; }
shows_intro() { grep -qx "$(frame_hash)" <<<"$intro_hashes"; }
shows_no_intro() { ! grep -qx "$(frame_hash)" <<<"$intro_hashes"; }
band_is_play() { [ "$(band_hash)" = "$play_band" ]; }
value_is() { [ "$(reg_value "$settings" "$1")" = "$2" ]; }

# ---------------------------------------------------------------------------------------------
section "the portable tests, cross-built, under wine"
# 64-bit Windows has a 32-bit long, another C runtime and other file system rules than Linux.
portable_tests=("$build"/tests/test_*.exe)
[ -e "${portable_tests[0]}" ] || { fail "no cross-built test executables in $build/tests"; portable_tests=(); }
for test_exe in "${portable_tests[@]}"; do
  name=$(basename "$test_exe" .exe)
  if timeout 300 wine "$test_exe" --gtest_brief=1 >"$work/$name.log" 2>&1; then
    pass "$name ($(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\./\1/p' "$work/$name.log") tests)"
  else
    fail "$name"
    grep -E '^\[  FAILED  \]|Failure' "$work/$name.log" | head -20
  fi
done

# ---------------------------------------------------------------------------------------------
section "reference frames of the headless program"
"$sim" --ticks 200 --frames "$work/intro" --frame-at all >/dev/null
printf '20 tap space\n' >"$work/start.script"
"$sim" --ticks 40 --script "$work/start.script" --frames "$work/play" --frame-at 30 >/dev/null
intro_hashes=$(reference_hashes "$work/intro")
doubled_intro_hashes=$(for frame in "$work"/intro/tick-*.png; do
  convert "$frame" -sample 200% rgb:- | md5sum | cut -d' ' -f1; done | sort -u)
play_band=$(convert "$(ls "$work"/play/tick-*.png | head -1)" -crop 420x20+0+243 +repage rgb:- | md5sum | cut -d' ' -f1)
pass "$(wc -l <<<"$intro_hashes") distinct intro frames"

# ---------------------------------------------------------------------------------------------
section "first start: window, frame, full screen, keys, language, quit"
start_game
check 'the window "Sandolin" has a client area of 547 x 263' client_is "547 263"
# Wine differs from Windows here: it keeps a program's menus to that program, so another process
# cannot read their captions. The probe compares the bar right above the client area, pixel for
# pixel, with a menu bar of the expected captions that it draws itself.
check_soon "the English menu bar lies right above it" menu_is Game Info Internet Settings " " Language
check_soon "the panel has its six buttons" eval '[ "$(probe buttons | wc -l)" -eq 6 ]'
check "in English" buttons_include "How to play"
check_soon "the frame on screen is one of the headless intro frames, pixel for pixel" shows_intro

# Wine cannot change the display mode of Xvfb: the window covers the screen in the desktop's
# mode, and the picture is shown at the largest whole factor that fits beside the panel, centred.
windowed_rect=$(probe rect)
covering="-3 -3 1027 771"
# The intro doubled, centred with the 127-pixel panel in the client area.
shows_doubled_intro_centred() {
  local x y width height
  read -r x y < <(probe origin)
  read -r width height < <(probe client)
  import -window root -crop "840x526+$((x + (width - 840 - 127) / 2))+$((y + (height - 526) / 2))" +repage \
    "$work/centred-$((++shots)).png"
  grep -qx "$(convert "$work/centred-$shots.png" rgb:- | md5sum | cut -d' ' -f1)" <<<"$doubled_intro_hashes"
}
probe syscommand 61488 >/dev/null
check_soon "maximize without a display mode covers the screen with the window" rect_is "$covering"
check "the screen keeps its mode" bash -c "xdpyinfo | grep -q 'dimensions: *1024x768 pixels'"
check_soon "and shows the intro at twice its size, centred" shows_doubled_intro_centred
probe syscommand 61488 >/dev/null
check_soon "maximize again returns the window to its place and size" rect_is "$windowed_rect"
check_soon "and to its client area" client_is "547 263"
keys F11
check_soon "F11 enters full screen" rect_is "$covering"
keys Escape
check_soon "Escape leaves it, back where the window was" rect_is "$windowed_rect"
keys alt+Return
check_soon "Alt+Enter enters full screen" rect_is "$covering"
keys F11
check_soon "F11 leaves it" rect_is "$windowed_rect"
check_soon "at the window's client area" client_is "547 263"
check_soon "the frame is the intro at its own size again" shows_intro

keys space
check_soon "the space key starts the game: the frame is no intro frame" shows_no_intro
check_soon "and the score and lives band is the play scene's" band_is_play
check "without wave or MIDI device the game runs silently" [ ! -s "$work/exit-status" ]

menu_keys Right Right Right Right Right Return Down Down Return
check_soon "German from the menu translates the menu bar" menu_is Spiel Information Internet Einstellungen " " Language
check_soon "and the panel" buttons_include "Spielanleitung"
check_soon 'the "language" value is 2 under HKCU\SOFTWARE\brimlo\Sandolin' value_is language 0x2

menu_keys Return Down Down Return
check "the quit command ends the program with exit status 0" [ "$(wait_exit)" = 0 ]
check 'the "time" value is written' bash -c "[[ \$1 =~ ^0x[0-9a-f]+$ ]]" _ "$(reg_value "$settings" time)"
first_id=$(reg_value "$identity" ID)
check 'the "ComputerID" key holds a 16-byte identifier' bash -c "[[ \$1 =~ ^[0-9A-F]{32}$ ]]" _ "$first_id"

# ---------------------------------------------------------------------------------------------
section "second start"
# Without XInput (a machine may lack it) the keys alone play.
start_game WINEDLLOVERRIDES="$WINEDLLOVERRIDES;xinput1_4,xinput9_1_0="
check_soon "the program comes up in German" menu_is Spiel Information Internet Einstellungen " " Language
keys space
check_soon "without XInput the space key starts the game" band_is_play
close_game
check "the identifier stays the same" [ "$(reg_value "$identity" ID)" = "$first_id" ]

# ---------------------------------------------------------------------------------------------
section "score registration through the dialogs"
scramble_key=0123456789ABCDEF
python3 "$here/score_server.py" "$work/server.port" "$work/requests.jsonl" "0" &
server_pid=$!
wait_for "$patience" test -s "$work/server.port" || fail "the loopback score server did not start"
wine reg add "$settings" /v scoreServerHost /t REG_SZ /d "127.0.0.1:$(cat "$work/server.port")" /f >/dev/null 2>&1
wine reg add "$settings" /v scrambleKey /t REG_SZ /d "$scramble_key" /f >/dev/null 2>&1
wine reg add "$settings" /v language /t REG_DWORD /d 0 /f >/dev/null 2>&1
start_game
check_soon "the intro shows" shows_intro
# A glass down every counter: the one with the customer scores, the others fall and cost lives;
# then glasses down the bottom counter, one every three seconds of play (the time one takes to
# fall), until the game is over. The first round goes out after a second of play, when the
# customer has come within reach.
keys space
check_soon "the play scene shows" band_is_play
sleep 1
keys space Down space Down space Down space
for _ in $(seq 13); do
  quietly=1 wait_for 3 probe dialog >/dev/null && break
  keys space
done
dialog_caption() { probe dialog | head -1; }
caption_is() { [ "$(dialog_caption)" = "$1" ]; }
registration_dialog_open() { [[ $(dialog_caption) =~ ^Register\ your\ score\ \([0-9]+\)$ ]]; }
check_soon "game over with a new best score asks to register it" caption_is "Register your score"
check_soon "Enter answers Yes: the registration dialog opens" press_until Return registration_dialog_open
focus_game
xdotool type --delay 60 "player@example.org"; xdotool key Tab; xdotool type --delay 60 "secret7"; xdotool key Return
check_soon "the registration reaches the server" test -s "$work/requests.jsonl"
check_soon "the success message box is shown" caption_is "Registration OK"
keys Escape
check "the form carries the integrity value and length of sandolin.exe" \
  python3 "$here/form_fields.py" "$work/requests.jsonl" "$scramble_key" "$game_dir/sandolin.exe" "$work/form.txt"
check "the form goes to /r0005.asp" grep -qx 'path=/r0005.asp' "$work/form.txt"
check "with the user name and password typed into the dialog" \
  bash -c "grep -qx 'f1=player@example.org' \"\$1\" && grep -qx 'f3=secret7' \"\$1\"" _ "$work/form.txt"
check_soon 'the user name is stored as "lastLogin"' value_is lastLogin "player@example.org"
close_game

# ---------------------------------------------------------------------------------------------
section "an open menu and a held key, as modal dialogs"
wine reg add "$settings" /v language /t REG_DWORD /d 0 /f >/dev/null 2>&1
start_game
check_soon "the intro shows" shows_intro
keys space
check_soon "the play scene shows" band_is_play
# Right of the counters, where the bartender stands; the customers are still far off.
bartender_hash() {
  local x y
  read -r x y < <(probe origin)
  import -window root -crop "90x240+$((x + 290))+$y" +repage "$work/bartender-$((++shots)).png"
  convert "$work/bartender-$shots.png" rgb:- | md5sum | cut -d' ' -f1
}
standing=$(bartender_hash)
menu_keys Down Down Up; keys Escape Escape
check "arrows pressed in the menu do not move the bartender" [ "$(bartender_hash)" = "$standing" ]
# Glasses on two counters, one customer in level 1: a glass falls within seconds of play.
keys space Down space
# The interval under test: eight seconds with the menu open.
menu_keys; sleep 8
xdotool key Escape Escape
check "eight seconds in the menu cost no life when it closes" [ "$(band_hash)" = "$play_band" ]
# Enter held while the information box opens: it does not press the box's OK button.
read -r x y < <(probe origin)
# How long the key is held is the thing under test: down a moment before the click, on for a
# second and more of its repeats once the box is shown; its release is given half a second to act.
xdotool keydown Return; sleep 0.3
xdotool mousemove $((x + 480)) $((y + 20)) click 1
check_soon "a click on the panel opens the information box" caption_is "How to play"
sleep 1.5
check "a key held as a dialog opens does not act in it" caption_is "How to play"
xdotool keyup Return; sleep 0.5
check "nor does its release" caption_is "How to play"
xdotool key Return
no_dialog() { [ -z "$(dialog_caption)" ]; }
check_soon "a fresh press does" no_dialog
close_game

# ---------------------------------------------------------------------------------------------
section "texts on a Windows with a non-Western code page"
russian=(LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8)
check "the system code page is 1251" [ "$(env "${russian[@]}" wine "$work/probe.exe" codepage | tr -d '\r')" = 1251 ]
wine reg add "$settings" /v language /t REG_DWORD /d 1 /f >/dev/null 2>&1
start_game "${russian[@]}"
check_soon "a French caption with accents reads right" buttons_include "Enregistrement résultat"
check_soon "and the menu bar is French" menu_is Jeu Info Internet Accessoires " " Language
# The panel's second button asks whether to read about the competition, in a message box.
read -r x y < <(probe origin)
focus_game
xdotool mousemove $((x + 480)) $((y + 60)) click 1
# The dialog's lines: its caption, then each control's id and text (Yes is 6, No 7).
box_says() { probe dialog | grep -Fxq -- "$1"; }
check_soon "the message box's buttons speak the game's French: Oui" box_says "6 Oui"
check "and Non" box_says "7 Non"
keys Tab Return
check_soon "Non closes it" eval '[ -z "$(probe dialog | head -1)" ]'
close_game

# ---------------------------------------------------------------------------------------------
section "a program folder outside the ANSI code page, with a planted internet library"
requests_beyond() { [ "$(wc -l <"$work/requests.jsonl" 2>/dev/null || echo 0)" -gt "$1" ]; }
dialog_is() { [ "$(probe dialog | head -1)" = "$1" ]; }
# From the intro to game over with a score: one glass for the first customer, then glasses where
# nobody stands until the lives are gone and the best-score prompt asks. The first glass goes out
# after a second of play, when the customer has come within its reach (game time, not a wait for
# the program), the others one every three seconds of play, the time one takes to fall.
play_to_best_score() {
  keys space
  check "the play scene shows" wait_for 30 band_is_play_scene
  sleep 1
  keys space
  for _ in $(seq 13); do
    quietly=1 wait_for 3 probe dialog >/dev/null && return 0
    keys Down space
  done
}
band_is_play_scene() { [ "$(band_hash)" = "$play_band" ]; }
foreign_dir=$WINEPREFIX/drive_c/Spiele/Игры
mkdir -p "$foreign_dir"
cp "$exe" "$foreign_dir/sandolin.exe"
# A wininet.dll beside the program that leaves a file when it is loaded. Wine differs from Windows
# here: it prefers its own libraries to one in the program's folder; the override makes it look
# for the library as Windows does.
cp "$build/tests/wine/wininet.dll" "$foreign_dir/wininet.dll"
planted_marker=$foreign_dir/planted-library-loaded
rm -f "$planted_marker"
western=(LC_ALL=C.UTF-8 WINEDLLOVERRIDES="$WINEDLLOVERRIDES;wininet=n,b")
check "the system code page is 1252" [ "$(env "${western[@]}" wine "$work/probe.exe" codepage | tr -d '\r')" = 1252 ]
wine reg add "$settings" /v language /t REG_DWORD /d 0 /f >/dev/null 2>&1
sent_before=$(wc -l <"$work/requests.jsonl" 2>/dev/null || echo 0)
game_dir=$foreign_dir start_game "${western[@]}"
play_to_best_score
check "from C:\\Spiele\\Игры game over asks to register the score" wait_for 30 dialog_is "Register your score"
check "Enter answers Yes: the registration dialog opens" wait_for 30 press_until Return registration_dialog_open
# The user name is the one stored by the registration before; the password is asked again.
focus_game
xdotool type --delay 60 "secret7"; xdotool key Return
check "the registration reaches the server" wait_for 60 requests_beyond "$sent_before"
check "with the integrity value and length of the program in that folder" \
  python3 "$here/form_fields.py" "$work/requests.jsonl" "$scramble_key" "$foreign_dir/sandolin.exe" "$work/form-foreign.txt"
check "and the server's acceptance is shown" wait_for 30 dialog_is "Registration OK"
keys Escape
close_game
check "the internet library came from the system folder, not the program's" [ ! -e "$planted_marker" ]

# ---------------------------------------------------------------------------------------------
section "a screen of 192 DPI"
# The program declares itself DPI-aware and draws everything at twice the size: the frame by
# pixel replication, the panel, menu and dialogs at the system's metrics for 192 DPI.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
doubled_frame_hash() {
  local x y
  read -r x y < <(probe origin)
  import -window root -crop "840x526+$x+$y" +repage "$work/doubled-$((++shots)).png"
  convert "$work/doubled-$shots.png" rgb:- | md5sum | cut -d' ' -f1
}
shows_doubled_intro() { grep -qx "$(doubled_frame_hash)" <<<"$doubled_intro_hashes"; }
client_height_is() { [ "$(probe client | cut -d' ' -f2)" = "$1" ]; }
# Each edge of the open dialog lies within the game window's outer rectangle.
dialog_within_window() {
  local dl dt dr db wl wt wr wb
  read -r dl dt dr db < <(probe dialogrect) || return 1
  read -r wl wt wr wb < <(probe rect) || return 1
  [ "$dl" -ge "$wl" ] && [ "$dt" -ge "$wt" ] && [ "$dr" -le "$wr" ] && [ "$db" -le "$wb" ]
}
wine reg add "$settings" /v language /t REG_DWORD /d 0 /f >/dev/null 2>&1
start_game
# The screen of the tests is 1024 pixels wide, narrower than the window at 192 DPI: the system
# keeps the window to the screen's width, and the frame is shown from the client area's left.
check "the client area is 526 pixels high, twice 263" wait_for 30 client_height_is 526
check "the frame on screen is a headless intro frame with every pixel doubled" wait_for 30 shows_doubled_intro
# The panel's first button, "How to play", lies at twice its place: from (844, 4), 250 x 74.
read -r origin_x origin_y < <(probe origin)
focus_game
xdotool mousemove $((origin_x + 860)) $((origin_y + 40)) click 1
check "a click at twice the place of the panel's first button opens the information box" wait_for 30 dialog_is "How to play"
check "at 192 DPI it lies within the game window" dialog_within_window
keys Return
close_game
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1

# ---------------------------------------------------------------------------------------------
section "a registration the server refuses"
# A best score an earlier run could not register is offered by Register score from the start.
# A refusal is said and leaves the dialog for another try; the score stays kept.
offered_dialog_open() { caption_is "Register your score (65)"; }
rm -f "$work/refusing.port" "$work/refusing.jsonl"
python3 "$here/score_server.py" "$work/refusing.port" "$work/refusing.jsonl" refuse &
refusing_server_pid=$!
wait_for "$patience" test -s "$work/refusing.port" || fail "the loopback score server did not start"
wine reg add "$settings" /v scoreServerHost /t REG_SZ /d "127.0.0.1:$(cat "$work/refusing.port")" /f >/dev/null 2>&1
wine reg add "$settings" /v unregisteredScore /t REG_DWORD /d 65 /f >/dev/null 2>&1
wine reg add "$settings" /v lastLogin /t REG_SZ /d "player@example.org" /f >/dev/null 2>&1
start_game
wait_for "$patience" shows_intro || true
menu_keys Right Right Return Return
check_soon "Register score offers the best score an earlier run kept" offered_dialog_open
focus_game
xdotool type --delay 60 "secret7"; xdotool key Return
check "a refused registration is said" wait_for 60 caption_is "Score not registered"
keys Return
check_soon "and the registration dialog is there for another try" offered_dialog_open
keys Escape
check_soon "the score is still kept for a later run" value_is unregisteredScore 0x41
close_game
kill "$refusing_server_pid" 2>/dev/null || true

printf '\n'
if [ "$failures" -ne 0 ]; then
  echo "$failures wine test(s) failed; the program's output:"
  tail -20 "$work/game.log" || true
  exit 1
fi
echo "every wine test passed"
