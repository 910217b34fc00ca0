#!/usr/bin/env bash
# Makes the screenshots of the README from the built program: runs kelip in a
# private tmux server at 80x25, brings it to the editor (with a small drawing),
# the colour picker (ALT-A) and the file manager (ALT-L), captures each screen
# with its colours, turns the capture into an .ANS file and draws that with
# kelip --png (libansilove's renderer, every row of the screen).
#
#   scripts/screenshots.sh [build directory]
#
# Without a build directory it takes the first of build, build/release
# (run.sh) and build/test (test.sh) that holds a kelip.
#
# Writes doc/screenshots/editor.png, colour-picker.png and file-manager.png.
# Set KEEP_ANS=1 to keep the .ANS files beside them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
  kelip=$(cd "$1" && pwd)/kelip
else
  kelip=$root/build/kelip
  for candidate in "$root/build" "$root/build/release" "$root/build/test"; do
    [ -x "$candidate/kelip" ] && { kelip=$candidate/kelip; break; }
  done
fi
out=$root/doc/screenshots
[ -x "$kelip" ] || { echo "No $kelip: build first (cmake -S . -B build -G Ninja && cmake --build build)" >&2; exit 1; }
"$root/scripts/ensure-packages.sh" tmux python3

work=$(mktemp -d "${TMPDIR:-/tmp}/kelip-shots.XXXXXX")
socket=kelip-shots-$$
t() { tmux -L "$socket" "$@"; }
cleanup() {
  t kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$work"
}
trap cleanup EXIT

# A small directory of drawings for the file manager to list.
files=$work/BBS
mkdir -p "$files/ART" "$files/DOORS"
printf '\x1b[40;1;37mWelcome!\r\n\x1b[0m\r\n' > "$files/MAINMENU.ANS"
printf '\x1b[44;1;33mLogon\r\n\x1b[0m\r\n' > "$files/LOGON.ANS"
printf '\x030\x03UBulletins\r\n' > "$files/BULLETIN.MNU"
printf '\x030\x031Files\r\n' > "$files/FILES.MNU"
printf 'New user\r\n' > "$files/NEWUSER.ASC"
printf '\x1b[40;1;31mBye\r\n\x1b[0m\r\n' > "$files/GOODBYE.ANS"
printf 'Rules\r\n' > "$files/RULES.ASC"

# 16 colours, as most terminals show them; the converter takes 24-bit colours too.
t -f /dev/null new-session -d -s main -x 80 -y 25 -c "$files" \
  "env -u COLORTERM LANG=C.UTF-8 $(printf '%q' "$kelip")" \; set -g status off \; set -g remain-on-exit on

screen() { t capture-pane -p -N -t main; }
keys() { t send-keys -t main "$@"; }
type_text() { t send-keys -t main -l "$1"; }

# Waits until the screen shows the text; false after the timeout (seconds).
wait_for() {
  local text=$1 tries=$(( ${2:-10} * 10 ))
  while (( tries-- > 0 )); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}

status_line() { screen | tail -n 1 | grep -qF "│Pg: 1│"; }
title_banner() { screen | tail -n 1 | grep -qF "K E L I P"; }

# The editor is ready when row 25 holds the status line and no title plays:
# a key ends the title (and is not placed in the drawing).
wait_for_editor() {
  local tries=100 steady=0
  while (( tries-- > 0 )); do
    if title_banner; then
      keys Space
      steady=0
    elif status_line; then
      (( ++steady >= 10 )) && return 0
    fi
    sleep 0.1
  done
  echo "screenshots: the editor did not come up" >&2
  screen >&2
  return 1
}

shot() {
  local name=$1 ans
  sleep 0.3  # let the last frame reach tmux
  t capture-pane -p -e -N -t main > "$work/$name.txt"
  ans=$work/$name.ans
  [ "${KEEP_ANS:-0}" = 1 ] && ans=$out/$name.ans
  python3 "$root/scripts/capture-to-ans.py" "$work/$name.txt" "$ans"
  "$kelip" --png "$ans" "$out/$name.png" 2>/dev/null
  echo "wrote $out/$name.png"
}

# PgUp and PgDn step the current colour by one attribute (Ascii format).
attribute=7
colour() {
  local want=$1
  if (( want > attribute )); then keys -N $(( want - attribute )) PPage; fi
  if (( want < attribute )); then keys -N $(( attribute - want )) NPage; fi
  attribute=$want
}
# Puts the cursor at a row and column of the drawing.
at() {
  keys C-Home
  (( $1 > 1 )) && keys -N $(( $1 - 1 )) Down
  (( $2 > 1 )) && keys -N $(( $2 - 1 )) Right
  return 0
}
# Types segments: attribute, text, attribute, text, ...
draw() {
  while (( $# >= 2 )); do
    colour "$1"
    type_text "$2"
    shift 2
  done
}

mkdir -p "$out"
wait_for_editor

# 1. The editor with a menu screen in the making.
at 4 19; draw 11 "╔════════════════════════════════════════╗"
at 5 19; draw 11 "║" 14 "    T H E   K E L I P   B O A R D       " 11 "║"
at 6 19; draw 11 "╟────────────────────────────────────────╢"
at 7 19; draw 11 "║  " 12 "M" 3 ") Message bases    " 12 "F" 3 ") File areas     " 11 "║"
at 8 19; draw 11 "║  " 12 "B" 3 ") Bulletins        " 12 "G" 3 ") Goodbye        " 11 "║"
at 9 19; draw 11 "╚════════════════════════════════════════╝"
at 11 28; draw 30 " Make your selection: "
status_line || wait_for "│Pg: 1│" 5
shot editor

# 2. The colour picker.
keys M-a
wait_for "Foreground" 5 || echo "screenshots: no colour picker on the screen (ALT-A); captured what shows" >&2
shot colour-picker
if screen | grep -qF "Foreground"; then
  keys Enter; sleep 0.2; keys Enter
fi
wait_for_editor

# 3. The file manager.
keys M-l
wait_for "Page:" 5 || echo "screenshots: no file manager on the screen (ALT-L); captured what shows" >&2
shot file-manager
