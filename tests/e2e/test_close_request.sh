#!/usr/bin/env bash
# A close request from the desktop while a scale plays: no crash, the scale
# ends, the series is saved.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_sound
e2e_use_temporary_home
e2e_use_french_locale
export E2E_TMP
/usr/bin/python3 "$(dirname "$0")/close_request.py" "$1"
