#!/usr/bin/env bash
# The sound through a headless PipeWire (pipewire-pulse) with a null sink:
# click to first sound beside a spawned pacat (quiet and beside stress-ng
# --cpu 2), from an answer signal's end to
# the scale asked for during it, and a question under a
# neighbour that holds the graph at a 64-frame quantum. Prints markdown table
# rows. usage: bench/pipewire.sh [BUILD_DIR]
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
. "$here/../tests/e2e/lib.sh"
export E2E_TMP
e2e_start_display
e2e_use_temporary_home
e2e_start_pipewire
# A recorder at 10 ms would run the whole graph at a 10 ms quantum, at which
# the null sink itself drops out; 30 ms keeps it near a desktop's own.
/usr/bin/python3 "$here/click_to_sound.py" PipeWire "$build/src/gammes" e2e.monitor 30
/usr/bin/python3 "$here/click_to_sound.py" --loaded PipeWire "$build/src/gammes" e2e.monitor 30
/usr/bin/python3 "$here/../tests/e2e/input_during_signal.py" "$build/src/gammes" "PipeWire"
/usr/bin/python3 "$here/neighbour.py" "$build/src/gammes"
