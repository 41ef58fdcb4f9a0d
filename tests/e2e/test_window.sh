#!/usr/bin/env bash
# The real program under Xvfb: its window opens 640 x 480, frameless, centred,
# on its lilac background, and closes from the exit button.
. "$(dirname "$0")/lib.sh"
program=$1

e2e_start_display
e2e_use_temporary_home
e2e_start_program "$program"
window=$(e2e_wait_window)

eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || e2e_fail "window is ${WIDTH}x${HEIGHT}"
[ "$X" = 192 ] && [ "$Y" = 144 ] || e2e_fail "window at $X,$Y, not centred on 1024x768"

# Frameless: the window asks the window manager for no decorations.
hints=$(xprop -id "$window" _MOTIF_WM_HINTS)
echo "$hints" | grep -q '= 0x[0-9a-f]*, 0x[0-9a-f]*, 0x0' ||
  echo "$hints" | grep -q '= 2, 0, 0' || e2e_fail "decorations asked for: $hints"

# A pixel of the background between the bevels and the buttons.
colour=$(e2e_pixel $((X + 600)) $((Y + 200)))
[ "$colour" = "#F7E1FF" ] || e2e_fail "background pixel is $colour"

# The exit button at 608,8 (25 x 25) closes the program; with no question
# asked, no results file is written.
xdotool mousemove $((X + 620)) $((Y + 20)) click 1
e2e_wait_program_exit
[ ! -e "$HOME/Varendal" ] || e2e_fail "a results directory was made without a question"
echo "window test passed"
