#!/usr/bin/env bash
# One line per series end, whatever repeats or interrupts it: repeated exit
# clicks, a close request plus an exit click, termination signals; and a way
# out when the save fails.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_sound
e2e_start_accessibility
e2e_use_temporary_home
e2e_use_french_locale
/usr/bin/python3 "$(dirname "$0")/series_end.py" "$1"
