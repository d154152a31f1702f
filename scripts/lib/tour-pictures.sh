# The pictures of the tour of scripts/run that are judged over the gauge, what each must show, and how
# scripts/lib/judge-gauge judges it; read by the tour and by the check of its judge
# (tests/tour/judge-check), so both judge alike. Source this file.

# The judged pictures, in the tour's order.
tour_pictures=(1-cover-off 2-cover-on 3-cover-dimmed 4-cover-off-again 7-placing)
# The drag of 7-placing: the cover is dragged by its title bar this far right and down, and judged where
# its client area is, wherever it is between its place and the drag's end: right of its left frame and
# below its title bar once dragged (the frame's width and the title bar's height, 4 and 23 px under
# Wine's default metrics, with room to spare).
tour_drag_x=36 tour_drag_y=24 tour_frame_side=8 tour_frame_top=32

# tour_picture NAME REFS W H: sets tour_want (what the picture must show, in words), tour_alpha (the
# cover's alpha there: 0 lets the whole gauge through, 255 hides it), tour_cover (where the cover's
# outline starts in the gauge, "X Y") and tour_judge (judge-gauge's arguments after the picture), for
# a gauge of W by H whose references (judge-gauge's) are in the folder REFS.
tour_picture() {
  local refs=$2 w=$3 h=$4
  tour_cover="0 0"
  case $1 in
    1-cover-off|4-cover-off-again)
      tour_want="black (the cover hides the gauge)" tour_alpha=255 tour_judge=(black) ;;
    2-cover-on)
      tour_want="the gauge as with no cover" tour_alpha=0 tour_judge=("$refs/powered.png" 1) ;;
    3-cover-dimmed)
      tour_want="the gauge at 110/255 of its brightness" tour_alpha=145
      tour_judge=("$refs/dimmed.png" "$(awk 'BEGIN { print 110 / 255 }')") ;;
    7-placing)
      tour_want="the gauge at half its brightness, seen through the dragged cover" tour_alpha=128
      tour_cover="$tour_drag_x $tour_drag_y"
      local x=$((tour_drag_x + tour_frame_side)) y=$((tour_drag_y + tour_frame_top))
      tour_judge=(--part "$((w - x))x$((h - y))+$x+$y" "$refs/unpowered.png" "$(awk 'BEGIN { print 127 / 255 }')") ;;
    *) echo "tour-pictures: no picture $1" >&2; return 1 ;;
  esac
}

# tour_reference NAME: the reference of the gauge's state in picture NAME (powered, dimmed, unpowered).
tour_reference() {
  case $1 in
    2-cover-on) echo powered ;;
    3-cover-dimmed) echo dimmed ;;
    *) echo unpowered ;;
  esac
}
