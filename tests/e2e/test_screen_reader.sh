#!/usr/bin/env bash
# A session with keys alone under Orca, with its speech kept off the sink
# that is recorded; screen_reader.py drives it and reads Orca's debug log.
. "$(dirname "$0")/lib.sh"

e2e_start_french_desktop
# Orca's voice (speech-dispatcher's, which Orca starts) plays on a sink of
# its own; Orca keeps its settings in the test's home.
pactl load-module module-null-sink sink_name=speech >/dev/null
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
orca_log=$E2E_TMP/orca.log
PULSE_SINK=speech /usr/bin/python3 "$(dirname "$0")/orca_line_log.py" "$orca_log" >"$E2E_TMP/orca.out" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 200); do
  grep -q "SPEECH OUTPUT" "$orca_log" 2>/dev/null && break
  sleep 0.05
done
export E2E_TMP
status=0
/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$1" "$orca_log" || status=$?
# Orca's speech server, which it started, outlives it: the one of this
# test's runtime directory is stopped too.
for pid in $(pgrep -f speech-dispatcher); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; then
    kill "$pid"
  fi
done
exit $status
