# The pictures of the tour (scripts/lib/tour) that are judged over the gauge, what each must show, how
# scripts/lib/judge-gauge judges it and how soon it must be right; read by the tour and by the check of
# its judge (tests/tour/judge-check), so both judge alike. Source this file.
tour_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The judged pictures, in the tour's order.
tour_pictures=(1-cover-off 2-cover-on 3-cover-dimmed 4-cover-off-again 7-placing)
# The drag of 7-placing: the cover is dragged by its title bar this far right and down, and judged where
# it is then: see-through inside its client area (right of its left frame and below its title bar, 4
# and 23 px under Wine's default metrics, with room to spare), and the bare gauge where it has left
# (left of and above its outline, less a slack of a few pixels beside the outline).
tour_drag_x=36 tour_drag_y=24 tour_frame_side=8 tour_frame_top=32 tour_drag_slack=4

# The fades the tour asks for, both slowed so that the film sees their steps and their length, not
# the cost of each step, tells on a busy machine: the fade-in (TimerOn = 20: 256 steps of 20 ms,
# about 5 s), and the fade-out (TimerOff = 10: from the dimmer's 145, 111 steps of 10 ms, about
# 1.3 s). The default 1 ms steps of the fade-out take 2 to 3 ms each on a busy machine, and up to
# 18 ms under stress-ng on the tour's cores: their length tells only how busy the machine is.
tour_timer_on=20 tour_timer_off=10
# How soon a picture must be right, counted from the command that asks for it (the stand-in's answer
# to it, the drag's last move): tour_react_ms for the cover to react and the screen to show it, the
# cover's own share of it a poll of 10 ms and a pass of 50 ms (60 ms by design, 56 ms at the 99th
# percentile in scripts/bench) and the rest room for a busy machine's compositor and for the tour's
# own grabs (up to half a second each there); and for a fade, its 256 steps, each as long as the film
# lets a step be (tour_fade_ms below). A picture that is right must stay right in every grab for
# tour_hold_ms: longer than a second, so a cover right for a second at a time fails, with room for
# when within its run a grab reads the screen.
tour_react_ms=2000 tour_hold_ms=1500
# The film (scripts/lib/gauge_film.c, judged by scripts/lib/judge-film) and the pictures' judge: a
# channel of the gauge under the cover must read the gauge's colour times (255 - alpha) / 255,
# rounded, within tour_film_tolerance (measured: exactly that, in every frame of tours on picom and
# on xcompmgr, quiet and under stress-ng; 1 leaves room for a compositor that rounds the other way),
# and a fade's alpha may never go back (tour_film_alpha_slack). A fade's step takes its step time
# and its own work, which Wine and the window manager stretch: measured from the 4th step to the
# 4th from last, a step of 20 ms took 21.3 to 23.5 ms, quiet to busy, 21.8 to 26.9 ms under
# stress-ng on the tour's cores and 30.3 ms at most with the machine's other work on top (a load of
# 22 on 15 cores); a step of 10 ms 11.6 to 14.1 ms under stress-ng. So a fade must take
# tour_fade_least times its step times or more, and at most tour_fade_most times its step time and
# tour_fade_step_cost_ms a step (a fade-in of 20 ms steps twice as long as asked takes 42 ms a step).
# No frame may move it more than the time since the frame before allows and tour_fade_jump steps
# more (the compositor catching up: 2.4 at most measured under stress-ng). The film keeps at most
# tour_film_frames frames (a passing tour about 200, 200 KB each, deleted once judged), and films
# the unpowered cover tour_film_dark_ms after the power-off's answer, longer than a cover
# see-through every 5 s can hide.
tour_film_tolerance=1 tour_film_alpha_slack=0 tour_fade_step_cost_ms=12 tour_fade_least=0.9 tour_fade_most=1.3
tour_fade_jump=10 tour_film_frames=800 tour_film_dark_ms=5500
# tour_fade_ms STEP: how long a fade of 256 steps of STEP ms may take, the longest the film allows.
tour_fade_ms() { awk -v s="$1" -v c="$tour_fade_step_cost_ms" -v k="$tour_fade_most" 'BEGIN { printf "%d", 256 * (s * k + c) }'; }

# tour_picture NAME REFS W H: sets tour_want (what the picture must show, in words), tour_alpha (the
# cover's alpha there: 0 lets the whole gauge through, 255 hides it), tour_cover (where the cover's
# outline starts in the gauge, "X Y"), tour_bound_ms (how soon it must be right) and tour_judge
# (judge-gauge's arguments after the picture; "+" parts one judging from the next, each with its name
# in words first, see tour_judge_run), for a gauge of W by H whose references (judge-gauge's) are in
# the folder REFS. Every pixel of the gauge is judged, but next to a dragged cover's frame.
tour_picture() {
  local refs=$2 w=$3 h=$4
  tour_cover="0 0" tour_bound_ms=$tour_react_ms
  case $1 in
    1-cover-off|4-cover-off-again)
      tour_want="black (the cover hides the gauge)" tour_alpha=255 tour_judge=("the gauge:" black)
      if [[ $1 == 4-* ]]; then tour_bound_ms=$((tour_react_ms + $(tour_fade_ms "$tour_timer_off"))); fi ;;
    2-cover-on)
      tour_want="the gauge as with no cover" tour_alpha=0 tour_judge=("the gauge:" "$refs/powered.png" 1)
      tour_bound_ms=$((tour_react_ms + $(tour_fade_ms "$tour_timer_on"))) ;;
    3-cover-dimmed)
      tour_want="the gauge at 110/255 of its brightness" tour_alpha=145
      tour_judge=("the gauge:" "$refs/dimmed.png" "$(awk 'BEGIN { print 110 / 255 }')") ;;
    7-placing)
      tour_want="the gauge at half its brightness through the cover where it was dragged, bare where it left" tour_alpha=128
      tour_cover="$tour_drag_x $tour_drag_y"
      local x=$((tour_drag_x + tour_frame_side)) y=$((tour_drag_y + tour_frame_top))
      local lx=$((tour_drag_x - tour_drag_slack)) ly=$((tour_drag_y - tour_drag_slack))
      tour_judge=("through the cover:" --part "$((w - x))x$((h - y))+$x+$y" --margin 4 "$refs/unpowered.png" "$(awk 'BEGIN { print 127 / 255 }')"
                  + "left of it:" --part "${lx}x$h+0+0" "$refs/unpowered.png" 1
                  + "above it:" --part "${w}x$ly+0+0" "$refs/unpowered.png" 1) ;;
    *) echo "tour-pictures: no picture $1" >&2; return 1 ;;
  esac
}

# tour_judge_run PICTURE [OPTION...]: judges PICTURE as tour_judge says (after tour_picture), each
# judging with judge-gauge's OPTIONs (--gauge WxH+X+Y for a whole screenshot); prints one line, what
# each judging said after its name, and fails (1) when one found the picture wrong, 2 on an error.
tour_judge_run() {
  local picture=$1 rc=0 one said line= name args=(); shift
  for one in "${tour_judge[@]}" +; do
    if [[ $one != + ]]; then args+=("$one"); continue; fi
    name=${args[0]} args=("${args[@]:1}")
    said=$("$tour_lib/judge-gauge" --tolerance "$tour_film_tolerance" "$@" "$picture" "${args[@]}") || {
      local r=$?; ((r > rc)) && rc=$r
    }
    line+="${line:+; }$name ${said#*: }"
    args=()
  done
  echo "$line"
  return $rc
}

# tour_reference NAME: the reference of the gauge's state in picture NAME (powered, dimmed, unpowered).
tour_reference() {
  case $1 in
    2-cover-on) echo powered ;;
    3-cover-dimmed) echo dimmed ;;
    *) echo unpowered ;;
  esac
}
