#!/usr/bin/env bash
# A question asked by a click and by its key during each answer signal, with
# the real program under Xvfb heard through a private PulseAudio sink:
# input_during_signal.py checks that each scale follows its signal at once.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_sound
e2e_use_temporary_home
export E2E_TMP
/usr/bin/python3 "$(dirname "$0")/input_during_signal.py" "$1"
