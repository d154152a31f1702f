# The shared part of the screen tests (cover_screen_test.sh, over_standin_screen_test.sh): waits, the
# screen's pixels, the stand-in's --send (scripts/lib/standin-send.sh), and the report a failure prints
# beside what the screen showed. Source it, then set run (the session's wine runner) and helpers (the
# build's bin folder, which holds window_order.exe); work (the test's own folder) before any pixel read.
#
# The report, for a screen that shows what it should not, tells where the fault lies:
#  - what the display stacks: the root's children, top first, mapped ones only (without a window
#    manager these are Wine's windows themselves; under one, its frames, which have no name);
#  - under a window manager, the windows it manages in its stacking order (_NET_CLIENT_LIST_STACKING),
#    top first, with their titles, places, states and the opacity the compositor is given, and the
#    active window;
#  - what Win32 and Ombrivo hold (window_order.exe): each cover's layered alpha, visibility, place,
#    style and title, the foreground, and Win32's z-order.
# A test adds what it knows besides (the stand-in's bytes) by defining screen_report_more.
screen_lib_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$screen_lib_root/scripts/lib/standin-send.sh"

# start_program DIR PROGRAM ARG...: PROGRAM started in DIR in the background through run and
# start_retried (a start the busy session refuses is made again), added to pids (whose kill ends it too).
started=0  # starts so far: each one's output has a file of its own
start_program() {
  local dir=$1 out="$work/start.$((++started)).out"; shift
  ( cd "$dir" && start_retried "${1##*/}" "$out" "$run" "$@" ) &
  pids+=($!)
}

until_ok() {  # until_ok SECONDS COMMAND...: polls the command every 0.1 s until it succeeds or time runs out
  local end=$((SECONDS + $1)); shift
  until "$@"; do ((SECONDS < end)) || return 1; sleep 0.1; done
}

pixel() {  # pixel X Y: "r,g,b" of the screen now
  import -window root -crop "1x1+$1+$2" +repage "$work/px.png" 2>/dev/null &&
    convert "$work/px.png" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'
}

patch() {  # patch X Y: the mean colour of the 5 by 5 patch of the screen around X Y, "r g b"
  import -window root -crop "5x5+$(($1 - 2))+$(($2 - 2))" +repage "$work/patch.png" 2>/dev/null &&
    convert "$work/patch.png" -scale '1x1!' -format '%[fx:int(255*r+.5)] %[fx:int(255*g+.5)] %[fx:int(255*b+.5)]' info:
}

# pixel_watch X Y SECONDS STILL_MS OUT: the screen's pixel at X Y watched in the background by
# pixel_watch.c (built once into work), a line per run of reads alike into OUT; returns once it reads,
# with its process id in watch_pid, or fails with the reason in watch_problem.
pixel_watch() {
  [[ -x $work/pixel-watch ]] ||
    cc -O2 -o "$work/pixel-watch" "$screen_lib_root/tests/win/cover/pixel_watch.c" -lX11 2>"$work/pixel-watch.err" ||
    { watch_problem="pixel_watch.c did not build: $(head -c 300 "$work/pixel-watch.err")"; return 1; }
  "$work/pixel-watch" "$1" "$2" "$3" "$4" >"$5" 2>&1 &
  watch_pid=$!
  pids+=("$watch_pid")
  until_ok 10 grep -qs '^begin' "$5" || { watch_problem="the pixel watch did not begin: $(head -c 300 "$5")"; return 1; }
}

# One X window: its place on the root, its title, and what the window manager and the compositor are
# told of it, on one line. Nothing when it is not mapped, unless ALL is given.
screen_x_window() {  # screen_x_window ID [all]
  local id=$1 info map x y w h name props state opacity
  info=$(xwininfo -id "$id" 2>/dev/null) || { echo "  $id (gone)"; return; }
  map=$(sed -n 's/^ *Map State: *//p' <<<"$info")
  [[ $map == IsViewable || ${2:-} == all ]] || return 0
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info") y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info") h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  name=$(sed -n 's/^xwininfo: Window id: [^ ]* //p' <<<"$info")
  # A window manager's frame has no name: the window it holds tells which it is.
  [[ $name != '(has no name)' ]] ||
    name="frame of $(xwininfo -id "$id" -children 2>/dev/null | sed -nE 's/^ +(0x[0-9a-f]+ "[^"]*").*/\1/p' | head -n 1)"
  props=$(xprop -id "$id" _NET_WM_STATE _NET_WM_WINDOW_OPACITY 2>/dev/null)
  state=$(sed -n 's/^_NET_WM_STATE(ATOM) = //p' <<<"$props" | sed 's/_NET_WM_STATE_//g')
  opacity=$(sed -n 's/^_NET_WM_WINDOW_OPACITY(CARDINAL) = //p' <<<"$props")
  echo "  $id ${w}x${h}+$x+$y ${map#Is} $name${state:+ state $state}${opacity:+ opacity $((opacity * 255 / 4294967295))/255}"
}

screen_report() {
  local id ids
  echo "--- the display's stacking (the root's mapped children, top first):"
  ids=$(xwininfo -root -children 2>/dev/null | sed -nE 's/^ +(0x[0-9a-f]+) .*/\1/p')
  for id in $ids; do screen_x_window "$id"; done | head -n 30
  if ids=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/^.*# //p' | tr -d ','); [[ -n $ids ]]; then
    echo "--- the window manager's stacking (_NET_CLIENT_LIST_STACKING, top first), the active window $(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/^.*# //p'):"
    for id in $(tr ' ' '\n' <<<"$ids" | tac); do screen_x_window "$id" all; done | head -n 30
  fi
  echo "--- Win32: the covers, the foreground, the z-order (top first):"
  "$run" "$helpers/window_order.exe" </dev/null 2>/dev/null | tr -d '\r' | head -n 40
  if declare -F screen_report_more >/dev/null; then screen_report_more; fi
}
