#!/usr/bin/env bash
# A whole session with the real program under Xvfb, heard through a private
# PulseAudio null sink, read over AT-SPI, in French regional settings with a
# temporary HOME; session.py drives it and checks the results file.
. "$(dirname "$0")/lib.sh"

e2e_start_french_desktop
export E2E_TMP
/usr/bin/python3 "$(dirname "$0")/session.py" "$1"
