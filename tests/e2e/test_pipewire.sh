#!/usr/bin/env bash
# The program heard through PipeWire (Debian's desktop sound server, serving
# PulseAudio clients through pipewire-pulse), headless with a null sink:
# pipewire.py asks a question and checks its sixteen notes.
. "$(dirname "$0")/lib.sh"

e2e_start_display
e2e_start_pipewire
e2e_use_temporary_home
export E2E_TMP
/usr/bin/python3 "$(dirname "$0")/pipewire.py" "$1"
