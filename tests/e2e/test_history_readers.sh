#!/usr/bin/env bash
# The commands that read the answer history (--export, --bilan, --par-gamme,
# --png) with a FIFO or a directory at its path; history_readers.py drives them.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_accessibility
e2e_use_temporary_home
e2e_use_french_locale
unset XDG_DATA_HOME
export E2E_TMP
/usr/bin/python3 "$(dirname "$0")/history_readers.py" "$1"
