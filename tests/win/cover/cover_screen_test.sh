#!/usr/bin/env bash
# On screen, under the session's compositor: the cover at alpha 255 hides the red window below it,
# at alpha 0 the red shows through; and the real Ombrivo.exe's window carries the program icon.
# usage: cover_screen_test.sh <wine-run> <cover_screen_demo.exe> <Ombrivo.exe> <the build's version text>
set -uo pipefail
run=$1 demo=$2 exe=$3 version=$4
[[ -n ${DISPLAY:-} && -n ${WINEPREFIX:-} ]] || { echo "needs the Wine session of scripts/test (DISPLAY, WINEPREFIX)"; exit 1; }

helpers=$(dirname "$demo")
source "$(dirname "$0")/screen_test_lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrivo-screen.XXXXXX")
pids=()
cleanup() {
  touch "$work/quit"
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# The demo puts back a window that Wine moved on its own, and says so here.
moved() { [[ ! -s $work/moved ]] || sed 's/^/(demo: /; s/$/)/' "$work/moved"; }
screen_report_more() { echo "--- the demo's state file (alpha asked, the points read): $(cat "$work/state" 2>/dev/null)"; }
fail() { echo "FAIL: $*"; moved; screen_report; exit 1; }

state_is() { [[ -f $work/state && $(cut -d' ' -f1 "$work/state") == "$1" ]]; }
screen_shows() {  # screen_shows COVER_RGB RED_RGB
  read -r _ cx cy rx ry <"$work/state"
  [[ $(pixel "$cx" "$cy") == "$1" && $(pixel "$rx" "$ry") == "$2" ]]
}

start_program "$work" "$demo"
until_ok 30 state_is 255 || fail "the demo did not start"
read -r _ cx cy rx ry <"$work/state"
until_ok 10 screen_shows 0,0,0 255,0,0 ||
  fail "alpha 255: cover centre $(pixel "$cx" "$cy"), red window $(pixel "$rx" "$ry") at ($rx,$ry); want black over red"
echo "alpha 255: cover ($cx,$cy) black, red window ($rx,$ry) red"

touch "$work/alpha-0"
until_ok 10 state_is 0 || fail "the demo did not switch to alpha 0"
until_ok 10 screen_shows 255,0,0 255,0,0 ||
  fail "alpha 0: cover centre $(pixel "$cx" "$cy"); want the red window below"
echo "alpha 0: the red window shows through the cover"

touch "$work/alpha-255"
until_ok 10 state_is 255 || fail "the demo did not switch back to alpha 255"
until_ok 10 screen_shows 0,0,0 255,0,0 || fail "alpha 255 again: cover centre $(pixel "$cx" "$cy")"
echo "alpha 255 again: hidden"
moved
touch "$work/quit"
wait "${pids[0]}"

# The real program's window shows the program icon (the class icon becomes the X icon).
mkdir "$work/exe"
start_program "$work/exe" "$exe"
cover_x_window() {
  local id
  for id in $(xdotool search --class '^ombrivo\.exe$' 2>/dev/null); do
    [[ $(xdotool getwindowname "$id" 2>/dev/null) == "Ombrivo $version - "* ]] && { echo "$id"; return 0; }
  done
  return 1
}
# The 32 x 32 image as ARGB numbers, top row first: "32 32 p0 p1 ...".
icon32() {
  local id; id=$(cover_x_window) || return 1
  xprop -id "$id" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON=//p' | tr -d ' ' | tr ',' '\n'
}
# Ours, not a stock icon: a transparent corner, and the black shutter (5,5,8) across the top half.
has_our_icon() {
  local px; mapfile -t px < <(icon32)
  [[ ${#px[@]} -ge $((2 + 32 * 32)) && ${px[0]} == 32 && ${px[1]} == 32 ]] || return 1
  [[ ${px[2]} == 0 && ${px[$((2 + 8 * 32 + 16))]} == $((0xFF050508)) ]]
}
until_ok 20 has_our_icon || fail "Ombrivo.exe's window does not show the program icon: $(icon32 | head -c 200)"
echo "Ombrivo.exe window icon: the program's own"
