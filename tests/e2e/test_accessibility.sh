#!/usr/bin/env bash
# The real program as a screen reader meets it over AT-SPI: names,
# descriptions and texts, and a question driven by accessible actions alone.
# No sound server runs: the program plays its question in silence.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_accessibility
e2e_use_temporary_home
e2e_use_french_locale
export PULSE_SERVER="unix:$E2E_TMP/no-sound-server"
/usr/bin/python3 "$(dirname "$0")/accessibility.py" "$1"
