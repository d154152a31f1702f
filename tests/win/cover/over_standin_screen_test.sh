#!/usr/bin/env bash
# On screen, the real Ombrivo.exe over the stand-in's gauge (another process), judged by the screen's
# pixels over the gauge: what the user sees, whatever Win32's z-order says.
#   power      power on, the dimmer, power off: black, the face, the face dimmed, black
#   dimmed-off     three times: powered and dimmed to 100, then the power taken away and the dimmer
#                  raised to 255 in the same exchange (a cockpit script's shutdown): a pixel of the face
#                  read without a pause (pixel_watch.c) never shows more of it than the dimmed level,
#                  and ends black
#   clicks     the stand-in clicked, then clicked again: the cover stays above it
#   later      the stand-in opened after the cover: it stays under the cover
#   topmost    a top-most window of another process (a panel popped out and kept on top), opened
#              after the cover over part of it, then clicked after another window: under the cover
#   topmost-again  that panel clicked a second time, already the active window: under the cover
#   noactivate     another program's ordinary window shown over the cover without activation
#   restored       another program's window over the cover, activated, minimised and restored (under
#                  Wine the minimised window stays the foreground: no change of it)
#   moved          another program's window activated beside the cover, then moved over it
#   popup          another program's window over the cover activated, then 2 s later a top-most popup
#                  of that program shown over the cover without activation
#   topmost-before-clicks  a top-most panel opened before the cover, after clicks on the stand-in
#   topmost-before-third   a top-most panel opened before the cover while a third program holds the
#                  foreground
#   activation     another program's window away from the cover clicked (the stand-in under the cover,
#                  as a cockpit's simulator window is): for 4 s it keeps the foreground (Win32's, and
#                  under a window manager _NET_ACTIVE_WINDOW), and the arrow keys typed there reach it,
#                  never the cover
#   hidden-before  the stand-in gone, so nothing lies under the cover; a top-most window shown over it
#                  without activation, behind 100 hidden top-most windows of its program in Win32's order
#   dark           the unpowered cover's black area watched pixel by pixel (pixel_watch.c, a read every
#                  few hundredths of a millisecond) for 8 s while the stand-in under the cover is active,
#                  then 8 s while a window away from it is: not one read may show the gauge (a restack
#                  that takes the cover out of the top-most band shows it for a frame under openbox)
#   start-dark     a pixel of the gauge watched without a pause (pixel_watch.c) from before Ombrivo
#                  starts (Border = 0: its frame taken off at start) to 2 s after the last change seen,
#                  then across "Sans Bordure" chosen from its menu, framed and back: once the cover has
#                  shown there, not one read may show the gauge again
#   start-dark-framed  the same from a framed start (Border = 1), borderless and back
#   keys-under     another program's window under the cover (opened over part of it, as a cockpit's
#                  simulator window lies) clicked on its title bar, then beside the cover: it keeps the
#                  foreground and the keys typed there, the cover neither takes them nor moves
# Each case looks where the other window and the cover overlap, and that the other window shows beside
# the cover. A case that fails prints what the display, the window manager, Win32 and the stand-in
# hold (screen_test_lib.sh).
# usage: over_standin_screen_test.sh <wine-run> <Ombrivo.exe> <OmbrivoStandin.exe> <topmost_panel.exe> CASE
set -uo pipefail
run=$1 exe=$2 standin=$3 panel=$4 case=$5
helpers=$(dirname "$panel")
[[ -n ${DISPLAY:-} && -n ${WINEPREFIX:-} ]] || { echo "needs the Wine session of scripts/test (DISPLAY, WINEPREFIX)"; exit 1; }
source "$(dirname "$0")/screen_test_lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrivo-over.XXXXXX")
pids=()
cleanup() {
  "$run" "$standin" --send vanish </dev/null >/dev/null 2>&1
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
screen_report_more() {  # the bytes the stand-in serves, and whether Ombrivo is polling them
  local power dimmer
  power=$(send power-offset) dimmer=$(send dimmer-offset)
  echo "--- the stand-in: avionics (2E80) $(send get 0x2E80), power ($(printf %X "$power")) $(send get "$power"), dimmer ($(printf %X "$dimmer")) $(send get "$dimmer"); $(send stats)"
}
fail() { echo "FAIL ($case): $*"; screen_report; exit 1; }
standin_cmd=("$run" "$standin")

face=(236 230 208)  # the stand-in's gauge face (standin/gauge_paint_win32.cpp)
# is_seen "r g b" FRACTION: the face seen through a cover that lets FRACTION of it through, within 12;
# FRACTION 0 is black.
is_seen() {
  local got=($1) c want
  ((${#got[@]} == 3)) || return 1
  for c in 0 1 2; do
    want=$(awk -v f="${face[c]}" -v k="$2" 'BEGIN { printf "%d", f * k + 0.5 }')
    ((got[c] - want <= 12 && want - got[c] <= 12)) || return 1
  done
}
# shows X Y FRACTION WHAT: within 15 s, two reads in a row alike (settled) and as wanted.
shows() {
  local x=$1 y=$2 k=$3 what=$4 read last= end=$((SECONDS + 15))
  while :; do
    read=$(patch "$x" "$y")
    [[ $read == "$last" ]] && is_seen "$read" "$k" && { echo "$what: ($x,$y) reads (${read// /,})"; return 0; }
    ((SECONDS < end)) || fail "$what: ($x,$y) reads (${read// /,})"
    last=$read
    sleep 0.1
  done
}
# stays_black X Y WHAT: the cover above it, at X Y, in six reads in a row over at least a second,
# within 15 s. A window that stays above the cover never gives them; one the cover restacks over
# shows only until its pass comes.
stays_black() {
  local x=$1 y=$2 what=$3 read n=0 since=0 end=$((SECONDS + 15))
  while :; do
    read=$(patch "$x" "$y")
    if is_seen "$read" 0; then
      ((n == 0)) && since=$(date +%s%N)
      n=$((n + 1))
      ((n >= 6 && $(date +%s%N) - since >= 1000000000)) && { echo "$what: ($x,$y) stays black"; return 0; }
    else
      n=0
    fi
    ((SECONDS < end)) || fail "$what: ($x,$y) reads (${read// /,}), not black: the window below shows over the cover"
    sleep 0.1
  done
}
# watch_dark X Y SECONDS WHAT: no read of the pixel at X Y shows more than black for SECONDS. The
# watcher's runs of reads alike are judged here: a run with a channel above 24 is the gauge lit through
# the cover, for as long as until the next run began.
watch_dark() {
  local x=$1 y=$2 seconds=$3 what=$4 lit summary
  pixel_watch "$x" "$y" "$seconds" 0 "$work/dark-watch" || fail "$watch_problem"
  wait "$watch_pid"
  grep -q '^end ' "$work/dark-watch" || fail "the pixel watch ended without its summary: $(tail -n 3 "$work/dark-watch")"
  lit=$(awk -v limit=24 '
    $1 == "begin" { next }
    on { printf "lit %.1f %.2f %s\n", at, $($1 == "end" ? 2 : 1) - at, rgb; on = 0 }
    $1 == "end" { next }
    $2 > limit || $3 > limit || $4 > limit { on = 1; at = $1; rgb = $2 "," $3 "," $4 }' "$work/dark-watch")
  summary=$(awk '$1 == "end" { printf "%d reads in %.0f ms, one every %.3f ms, largest gap %.2f ms", $3, $2, $2 / $3, $4 }' \
    "$work/dark-watch")
  [[ -z $lit ]] ||
    fail "$what: ($x,$y) showed the gauge through the cover (lit AT_MS FOR_MS R,G,B, from the watch's start):
$(head -n 20 <<<"$lit")
$summary"
  echo "$what: ($x,$y) black in every read for ${seconds} s ($summary)"
}
x_shows() {  # x_shows TITLE: the display shows a window whose title starts so, mapped
  xdotool search --onlyvisible --name "^$1" >/dev/null 2>&1
}
click() {  # click X Y: one left click with the real pointer, then the pointer out of the way
  xdotool mousemove "$1" "$2" click 1 && sleep 0.05 && xdotool mousemove 1 1
}

set_byte() {  # set_byte NAME VALUE... : the stand-in's bytes set, or the test fails with what it answered
  local said
  said=$(send "$@")
  [[ $said == ok ]] || fail "the stand-in did not take \"$*\": it said \"$said\""
}

start_standin() {  # start_standin [OPTION...]: more options for the stand-in
  local ok=1
  pushd "$work" >/dev/null
  standin_start --pos 40 40 --dimmer-offset 0x66C0 --dimmer 255 "$@" 2>"$work/standin-start.err" || ok=
  pids+=("$standin_pid")
  popd >/dev/null
  cat "$work/standin-start.err" >&2
  [[ -n $ok ]] || fail "$(tail -n 1 "$work/standin-start.err")"
  until_ok 10 x_shows "Ombrivo stand-in - FSUIPC server" || fail "the stand-in's window is not on the display"
}
case $case in
  # The power byte just after the dimmer's, so one store of the stand-in sets both for the same exchange.
  dimmed-off) start_standin --power-offset 0x66C1 ;;
  *) start_standin ;;
esac
gauge=$(send gauge)
read -r gx gy gw gh <<<"$gauge"
[[ "$gx $gy $gw $gh" =~ ^-?[0-9]+\ -?[0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "the stand-in did not say where its gauge is: it said \"$gauge\""
fx=$((gx + gw / 2 - 40)) fy=$((gy + gh / 2))  # on the face, clear of marks, figures and needle
# On the stand-in's own window, left of the gauge, away from its controls: its help text.
sx=$((gx - 120)) sy=$((gy + gh - 30))
# The other program's window: over the cover's right half and past it. (px, py) is where the two
# overlap, (qx, qy) that window beside the cover; a window put beside the cover first stands at bx.
left=$((gx + gw / 2 + 20)) top=$((gy + 40)) bx=$((gx + gw + 60))
px=$((gx + gw - 20)) py=$((top + 110)) qx=$((gx + gw + 40)) qy=$((top + 110))
panel_seen() { local got=($(patch "$qx" "$qy")); ((${#got[@]} == 3 && got[0] < 70 && got[2] > 170)); }
start_panel() {  # start_panel X [OPTION...]: the other program's window at X, top
  local x=$1; shift
  start_program "$work" "$panel" "$x" "$top" "$gw" 170 "$@"
  until_ok 20 x_shows "Popped-out panel" || fail "the other program's window is not on the display"
}
panel_beside() {
  until_ok 15 panel_seen || fail "the other window does not show beside the cover: ($qx,$qy) reads ($(patch "$qx" "$qy"))"
}
titled() {  # titled TITLE: within 15 s the other window's title says its step was made
  until_ok 15 x_shows "$1" || fail "the other program did not say \"$1\""
}

# Before the cover, for the cases about a window that was there first.
case $case in
  topmost-before-clicks)
    click "$sx" "$sy"; click "$sx" "$sy"
    start_panel "$left"
    panel_beside
    ;;
  topmost-before-third)
    start_panel "$left"
    panel_beside
    start_program "$work" "$helpers/other_program_window.exe"
    until_ok 20 x_shows "Another program" || fail "the third program's window is not on the display"
    ;;
esac

mkdir "$work/ombrivo"
standin_settings "$work/ombrivo/Ombrivo.ini" || fail "no settings file from the stand-in"
# The stand-in's file is borderless; a framed start keeps its place and black area.
[[ $case == start-dark-framed ]] && sed -i 's/^Border = 0/Border = 1/' "$work/ombrivo/Ombrivo.ini"
if [[ $case == start-dark* ]]; then
  # From before the cover's window is made to 2 s after the last change the watch sees.
  pixel_watch "$fx" "$fy" 30 2000 "$work/start-watch" || fail "$watch_problem"
fi
start_program "$work/ombrivo" "$exe"
until_ok 30 eval '(( $(send stats | awk "{print \$2}") >= 5 ))' || fail "Ombrivo did not connect to the stand-in"
case $case in
  topmost-before-*) stays_black "$px" "$py" "the top-most window opened before the cover, under it" ;;
  *) shows "$fx" "$fy" 0 "unpowered, the cover hides the gauge" ;;
esac

# The display's place of the cover's window, "X,Y".
cover_place() {
  local id
  id=$(xdotool search --onlyvisible --name '^Ombrivo 1\.012' 2>/dev/null | head -1)
  [[ -n $id ]] && xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Position/ { print $2 }'
}
# The window manager's active window as xprop prints it ("0x1a00001"), or nothing without one.
wm_active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'; }
# For 4 s, Right typed every 0.2 s for the window titled "Another program ...", which must keep the
# foreground throughout: its own title says so (it reads GetForegroundWindow every 5 ms), and so does
# the window manager's _NET_ACTIVE_WINDOW where one runs; then it counted every key and the cover did
# not move.
keeps_the_keyboard() {
  local id want wm= keys=0 place title end
  id=$(xdotool search --onlyvisible --name '^Another program' | head -1)
  want=$(printf '0x%x' "$id")
  [[ -n $(wm_active) ]] && wm=1
  place=$(cover_place)
  [[ -n $place ]] || fail "the display shows no cover window"
  end=$(($(date +%s%N) + 4000000000))
  while (($(date +%s%N) < end)); do
    xdotool key Right && keys=$((keys + 1))
    title=$(xdotool getwindowname "$id")
    [[ $title == *"lost the foreground"* ]] && fail "after $keys keys the other window lost the foreground (\"$title\"); the cover at $(cover_place), it was at $place"
    [[ -z $wm || $(wm_active) == "$want" ]] || fail "after $keys keys _NET_ACTIVE_WINDOW is $(wm_active), not the other window ($want)"
    sleep 0.2
  done
  until_ok 5 eval '[[ $(xdotool getwindowname "$id") == "Another program active, $keys keys" ]]' ||
    fail "the other window was sent $keys keys and says \"$(xdotool getwindowname "$id")\""
  [[ $(cover_place) == "$place" ]] || fail "the cover moved from $place to $(cover_place) while keys were typed for another window"
  echo "the other window kept the foreground for 4 s and got all $keys keys; the cover stayed at $place"
}

case $case in
  power)
    set_byte avionics 1; set_byte power 1
    shows "$fx" "$fy" 1 "powered, the face shows"
    set_byte dimmer 110
    shows "$fx" "$fy" "$(awk 'BEGIN { print 110 / 255 }')" "dimmed to 110, the face at 110/255"
    set_byte power 0
    shows "$fx" "$fy" 0 "power off, hidden again"
    ;;
  dimmed-off)
    dimmed=$(awk 'BEGIN { print 100 / 255 }')
    screen_report_more() {
      echo "--- the stand-in: avionics (2E80) $(send get 0x2E80), power (66C1) $(send get 0x66C1), dimmer (66C0) $(send get 0x66C0); $(send stats)"
      [[ -s $work/watch ]] || return 0
      echo "--- the pixel watch of ($fx,$fy): ms since it began, the colour, how many reads in a row saw it"
      head -n 60 "$work/watch"
    }
    set_byte avionics 1
    for round in 1 2 3; do
      rm -f "$work/watch"
      set_byte set 0x66C0 0x0164 2  # dimmer 100 (0x66C0) and power 1 (0x66C1) in one store
      shows "$fx" "$fy" "$dimmed" "round $round: powered and dimmed to 100"
      pixel_watch "$fx" "$fy" 15 1000 "$work/watch" || fail "$watch_problem"
      set_byte set 0x66C0 0x00FF 2  # dimmer 255 and power 0: the exchange that sees one sees the other
      wait "$watch_pid"
      read -r _ watched reads largest < <(grep '^end' "$work/watch")
      ((${reads:-0} > 0)) || fail "round $round: the pixel watch ended without its summary: $(tail -n 3 "$work/watch")"
      rate="one read every $(awk -v t="$watched" -v n="$reads" 'BEGIN { printf "%.2f", t / n }') ms, at most $largest ms apart"
      # The first run is what the cover showed before the change; every later one is judged against it.
      # A run lasts until the next one begins (the watch's end for the last).
      IFS='|' read -r before last bright first brightest bright_ms < <(awk -v tol=6 '
        $1 == "begin" { next }
        was_bright { bright_ms += ($1 == "end" ? $2 : $1) - was_bright_at; was_bright = 0 }
        $1 == "end" { next }
        n++ == 0 { r0 = $2; g0 = $3; b0 = $4; next }
        { last = $2 "," $3 "," $4 }
        $2 > r0 + tol || $3 > g0 + tol || $4 > b0 + tol {
          bright += $5; was_bright = 1; was_bright_at = $1
          if (first == "") first = $1
          if ($2 + $3 + $4 > top) { top = $2 + $3 + $4; brightest = $2 "," $3 "," $4 }
        }
        END { printf "%s,%s,%s|%s|%d|%s|%s|%.1f\n", r0, g0, b0, last, bright, first, brightest, bright_ms }' "$work/watch")
      is_seen "${before//,/ }" "$dimmed" ||
        fail "round $round: before the power-off the face read ($before), not the level of dimmer 100"
      ((bright == 0)) ||
        fail "round $round: after the power-off with the dimmer raised, $bright of $reads reads showed more of the gauge than the ($before) the cover showed before, for $bright_ms ms in all from $first ms of the watch on, the brightest ($brightest) ($rate)"
      # Opaque black reads 0,0,0 exactly: a cover left faintly see-through shows the face's tenth there.
      [[ $(awk -F, '$1 <= 2 && $2 <= 2 && $3 <= 2' <<<"$last") ]] ||
        fail "round $round: the watch ended on (${last:-$before}), not black, $watched ms after it began"
      echo "round $round: from ($before) to black, none of $reads reads brighter ($rate)"
    done
    ;;
  clicks)
    click "$sx" "$sy"
    stays_black "$fx" "$fy" "the stand-in clicked"
    click "$sx" "$sy"
    stays_black "$fx" "$fy" "the stand-in clicked again"
    ;;
  later)
    send vanish >/dev/null
    until_ok 10 eval '! x_shows "Ombrivo stand-in - FSUIPC server"' || fail "the stand-in did not go"
    start_standin
    stays_black "$fx" "$fy" "the stand-in opened after the cover"
    ;;
  topmost|topmost-again)
    start_panel "$left"
    panel_beside
    stays_black "$px" "$py" "a top-most panel opened after the cover"
    click "$sx" "$sy"
    stays_black "$px" "$py" "the stand-in clicked, the panel stays under the cover"
    click "$qx" "$qy"
    stays_black "$px" "$py" "the top-most panel clicked"
    if [[ $case == topmost-again ]]; then
      click "$qx" "$qy"
      stays_black "$px" "$py" "the top-most panel clicked again, already active"
    fi
    ;;
  topmost-before-clicks|topmost-before-third)
    stays_black "$px" "$py" "the top-most window opened before the cover stays under it"
    ;;
  noactivate)
    start_panel "$left" --plain --noactivate
    panel_beside
    stays_black "$px" "$py" "a window shown over the cover without activation"
    ;;
  restored)
    start_panel "$left" --plain --minimise-restore 1500
    panel_beside
    stays_black "$px" "$py" "a window activated over the cover"
    titled "Popped-out panel restored"
    panel_beside
    stays_black "$px" "$py" "that window minimised and restored"
    ;;
  moved)
    start_panel "$bx" --plain --move-after 1500 "$left" "$top"
    titled "Popped-out panel moved"
    panel_beside
    stays_black "$px" "$py" "a window activated beside the cover, then moved over it"
    ;;
  popup)
    # The popup: over the cover's left half, from its middle down, away from the window's overlap.
    ux=$((gx + 30)) uy=$((gy + gh / 2 + 10))
    start_panel "$left" --plain --popup-after 2000 "$((ux - 20))" "$((uy - 20))" 60 60
    panel_beside
    stays_black "$px" "$py" "a window activated over the cover"
    titled "Popped-out panel popup shown"
    until_ok 10 x_shows "Popup over the cover" || fail "the popup is not on the display"
    stays_black "$ux" "$uy" "its top-most popup shown over the cover without activation"
    ;;
  activation)
    start_program "$work" "$helpers/other_program_window.exe" "$bx" "$top" --watch
    until_ok 20 x_shows "Another program" || fail "the other program's window is not on the display"
    click $((bx + 120)) $((top + 80))
    until_ok 10 x_shows "Another program active" || fail "the other program's window clicked did not become the foreground"
    keeps_the_keyboard
    ;;
  hidden-before)
    send vanish >/dev/null
    until_ok 10 eval '! x_shows "Ombrivo stand-in - FSUIPC server"' || fail "the stand-in did not go"
    start_panel "$left" --noactivate --hidden-before 100
    panel_beside
    stays_black "$px" "$py" "a top-most window shown over the cover behind 100 hidden top-most windows"
    ;;
  dark)
    click "$sx" "$sy"
    stays_black "$fx" "$fy" "the stand-in clicked beside its gauge"
    watch_dark "$fx" "$fy" 8 "the stand-in under the cover active"
    start_program "$work" "$helpers/other_program_window.exe" "$bx" "$top" --watch
    until_ok 20 x_shows "Another program" || fail "the other program's window is not on the display"
    click $((bx + 120)) $((top + 80))
    until_ok 10 x_shows "Another program active" || fail "the other program's window clicked did not become the foreground"
    watch_dark "$fx" "$fy" 8 "a window away from the cover active"
    ;;
  start-dark|start-dark-framed)
    # judged_watch FILE: a finished watch's runs judged from the first one not the face's (the cover
    # seen) on: a run within 12 of the face, or any lit (a channel above 24) after the first black one,
    # is the gauge shown. Prints "lit AT_MS FOR_MS R,G,B" for each.
    judged_watch() {
      awk -v fr="${face[0]}" -v fg="${face[1]}" -v fb="${face[2]}" -v seen="$2" '
        function near(a, b) { return a - b <= 12 && b - a <= 12 }
        $1 == "begin" { next }
        on { printf "lit %.1f %.2f %s\n", at, ($1 == "end" ? $2 : $1) - at, rgb; on = 0 }
        $1 == "end" { next }
        { face = near($2, fr) && near($3, fg) && near($4, fb); lit = $2 > 24 || $3 > 24 || $4 > 24 }
        !seen && !face { seen = 1 }
        seen && !black && !lit { black = 1 }
        seen && (face || (black && lit)) { on = 1; at = $1; rgb = $2 "," $3 "," $4 }' "$1"
    }
    watch_report() {  # watch_report FILE: the watch's runs, for a failure's report
      echo "--- the pixel watch of ($fx,$fy): ms since it began, the colour, how many reads in a row saw it"
      head -n 40 "$1"
    }
    judge() {  # judge FILE SEEN WHAT: SEEN 1 when the cover shows there from the watch's first read
      local lit summary
      grep -q '^end ' "$1" || fail "$3: the pixel watch ended without its summary: $(tail -n 3 "$1")"
      lit=$(judged_watch "$1" "$2" | grep '^lit')
      summary=$(awk '$1 == "end" { printf "%d reads in %.0f ms, one every %.3f ms, largest gap %.2f ms", $3, $2, $2 / $3, $4 }' "$1")
      watched=$1
      [[ -z $lit ]] || { screen_report_more() { watch_report "$watched"; }
        fail "$3, ($fx,$fy) showed the gauge once the cover was there (lit AT_MS FOR_MS R,G,B, from the watch's start):
$(head -n 20 <<<"$lit")
$summary"; }
      echo "$3: ($fx,$fy) never showed the gauge once the cover was there ($summary)"
    }
    # Ended 2 s after the last change it saw: the start's last step at the latest.
    wait "$watch_pid"
    judge "$work/start-watch" "" "at start"
    # The title bar's place when framed: the cover's outline is the gauge's while borderless.
    tx=$((gx + 60)) ty=$((gy + 8))
    framed_seen() { local got=($(patch "$tx" "$ty")); ((${#got[@]} == 3 && got[0] + got[1] + got[2] > 60)); }
    black_at() { is_seen "$(patch "$1" "$2")" 0; }
    # "Sans Bordure" from the menu, opened at the gauge's lower right, away from the watched pixel.
    choose_sans_bordure() {
      local try
      for try in 1 2 3 4 5 6; do
        xdotool mousemove $((gx + gw - 40)) $((gy + gh - 40)) click 3
        sleep 0.5
        xdotool key Down Return
        until_ok 5 "$@" && { xdotool mousemove 1 1; return 0; }
        xdotool key Escape
      done
      return 1
    }
    framed_switch() {  # framed_switch WHAT
      pixel_watch "$fx" "$fy" 8 0 "$work/framed-watch" || fail "$watch_problem"
      choose_sans_bordure framed_seen || fail "$1: the frame did not come back at ($tx,$ty) ($(patch "$tx" "$ty"))"
      wait "$watch_pid"
      judge "$work/framed-watch" 1 "$1, the frame back"
    }
    borderless_switch() {  # borderless_switch WHAT
      pixel_watch "$fx" "$fy" 8 0 "$work/borderless-watch" || fail "$watch_problem"
      choose_sans_bordure black_at "$tx" "$ty" || fail "$1: the frame did not go at ($tx,$ty) ($(patch "$tx" "$ty"))"
      wait "$watch_pid"
      judge "$work/borderless-watch" 1 "$1, borderless"
    }
    if [[ $case == start-dark ]]; then
      framed_switch "Sans Bordure chosen"
      borderless_switch "Sans Bordure chosen again"
    else
      borderless_switch "Sans Bordure chosen"
      framed_switch "Sans Bordure chosen again"
    fi
    ;;
  keys-under)
    # Its left 100 px under the cover's right part, the rest beside it; opened after the cover, it is
    # laid under it (at once under a window manager, by the cover's answer without one).
    ux=$((gx + gw - 100)) uy=$((gy + 20))
    start_program "$work" "$helpers/other_program_window.exe" "$ux" "$uy" --watch
    until_ok 20 x_shows "Another program" || fail "the other program's window is not on the display"
    stays_black "$((gx + gw - 50))" "$((uy + 80))" "the other program's window opened under the cover"
    click $((ux + 130)) $((uy + 8))
    until_ok 10 x_shows "Another program (active|lost)" || fail "the other program's window clicked on its title bar did not become the foreground"
    sleep 1.5
    x_shows "Another program active" || fail "the window under the cover, clicked on its title bar, lost the foreground within 1.5 s"
    click $((ux + 130)) $((uy + 90))
    keeps_the_keyboard
    stays_black "$((gx + gw - 50))" "$((uy + 80))" "the window under the cover, active, stays under it"
    ;;
  *) fail "unknown case" ;;
esac
