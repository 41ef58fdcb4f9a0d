#!/usr/bin/env bash
# A learner one round short of mastering the first level plays it out from
# the keyboard in the real program; the second level, the fast speed and the
# choice of timbre open, and a question of the second level is answered.
. "$(dirname "$0")/lib.sh"

e2e_start_french_desktop
export E2E_TMP
/usr/bin/python3 "$(dirname "$0")/progression.py" "$1"
