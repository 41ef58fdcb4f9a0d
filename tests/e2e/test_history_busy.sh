#!/usr/bin/env bash
# The answer history of real runs while another process holds its write lock;
# history_busy.py drives them.
. "$(dirname "$0")/lib.sh"

e2e_start_french_desktop
unset XDG_DATA_HOME
/usr/bin/python3 "$(dirname "$0")/history_busy.py" "$1"
