#!/usr/bin/env bash
# Plain ALSA, no sound server: the default device is a file PCM (over the
# null device, which takes frames as fast as they come) set in the test's own
# ~/.asoundrc; alsa_file.py asks a question and reads the file.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_use_temporary_home
e2e_use_french_locale
export E2E_TMP
export E2E_HEARD="$E2E_TMP/heard.raw"
cat >"$HOME/.asoundrc" <<ASOUNDRC
pcm.!default { type file slave.pcm "null" file "$E2E_HEARD" format "raw" }
ASOUNDRC
PULSE_SERVER="unix:$E2E_TMP/no-sound-server" /usr/bin/python3 "$(dirname "$0")/alsa_file.py" "$1"
