#!/usr/bin/env bash
# The answer history of a real session (wrong answers, a right one, a
# give-up), then its CSV export and per-scale image; history.py drives it.
. "$(dirname "$0")/lib.sh"

e2e_start_french_desktop
unset XDG_DATA_HOME
export E2E_TMP
/usr/bin/python3 "$(dirname "$0")/history.py" "$1"
