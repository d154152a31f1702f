#!/usr/bin/env bash
# On screen, under the session's compositor: the cover at alpha 255 hides the red window below it,
# at alpha 0 the red shows through; and the real Ombrivo.exe's window carries the program icon.
# usage: cover_screen_test.sh <wine-run> <cover_screen_demo.exe> <Ombrivo.exe> <the build's version text>
set -uo pipefail
run=$1 demo=$2 exe=$3 version=$4
[[ -n ${DISPLAY:-} && -n ${WINEPREFIX:-} ]] || { echo "needs the Wine session of scripts/test (DISPLAY, WINEPREFIX)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrivo-screen.XXXXXX")
pids=()
cleanup() {
  touch "$work/quit"
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# until <seconds> <command...>: polls the command every 0.1 s until it succeeds or time runs out.
until_ok() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do ((SECONDS < end)) || return 1; sleep 0.1; done
}

pixel() {  # pixel X Y -> "r,g,b" of the screen now
  import -window root -crop "1x1+$1+$2" +repage "$work/px.png" 2>/dev/null &&
    convert "$work/px.png" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'
}
state_is() { [[ -f $work/state && $(cut -d' ' -f1 "$work/state") == "$1" ]]; }
screen_shows() {  # screen_shows COVER_RGB RED_RGB
  read -r _ cx cy rx ry <"$work/state"
  [[ $(pixel "$cx" "$cy") == "$1" && $(pixel "$rx" "$ry") == "$2" ]]
}

(cd "$work" && exec "$run" "$demo" </dev/null >/dev/null 2>&1) &
pids+=($!)
until_ok 30 state_is 255 || fail "the demo did not start"
read -r _ cx cy rx ry <"$work/state"

# The X stacking beside a failure, so what lay over the red window can be told (seen once on openbox:
# the red window's point read 128,128,128 for the whole wait).
stacking() { xwininfo -root -children 2>/dev/null | grep -E '^ +0x' | grep -v '(has no name)' | head -n 15; }
until_ok 10 screen_shows 0,0,0 255,0,0 ||
  fail "alpha 255: cover centre $(pixel "$cx" "$cy"), red window $(pixel "$rx" "$ry") at ($rx,$ry); want black over red; X stacking, top first:
$(stacking)"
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
touch "$work/quit"
wait "${pids[0]}"

# The real program's window shows the program icon (the class icon becomes the X icon).
mkdir "$work/exe"
(cd "$work/exe" && exec "$run" "$exe" </dev/null >/dev/null 2>&1) &
pids+=($!)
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
