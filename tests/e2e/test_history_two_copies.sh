#!/usr/bin/env bash
# Two copies of the real program, each on its own display, meeting at their
# first answer on a damaged history and on none; history_two_copies.py drives them.
. "$(dirname "$0")/lib.sh"

e2e_start_display
first_display=$DISPLAY
e2e_start_display
second_display=$DISPLAY
e2e_start_accessibility
e2e_start_sound
e2e_use_temporary_home
e2e_use_french_locale
unset XDG_DATA_HOME
/usr/bin/python3 "$(dirname "$0")/history_two_copies.py" "$1" "$first_display" "$second_display"
