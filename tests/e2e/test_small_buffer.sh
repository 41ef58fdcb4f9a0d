#!/usr/bin/env bash
# Questions through a PulseAudio null sink, recorded from its monitor, where
# the user's PULSE_LATENCY_MSEC makes the server grant a 20 ms buffer: every
# question heard whole (each note's attack as rendered and on its grid, no
# dropout), the first one included, although the sink was idle at a long
# latency when its stream came. Each question is a new stream: the pause
# lets the output close.
. "$(dirname "$0")/lib.sh"
timing=$(cd "$(dirname "$1")/../bench" && pwd)/midi_timing
[ -x "$timing" ] || e2e_fail "$timing is missing"
e2e_start_pulseaudio_null_sink

"$timing" reference 400 400 >"$E2E_TMP/reference.raw" 2>"$E2E_TMP/notes.txt"
parec -d e2e.monitor --format=float32le --channels=2 --rate=44100 --latency-msec=20 \
  >"$E2E_TMP/heard.raw" &
recorder=$!
E2E_PIDS+=("$recorder")
sleep 0.5
PULSE_LATENCY_MSEC=20 "$timing" play 400 400 2>/dev/null
sleep 0.5
kill "$recorder"
wait "$recorder" 2>/dev/null || true

row=$(/usr/bin/python3 "$(dirname "$0")/../../bench/heard_onsets.py" "PULSE_LATENCY_MSEC 20" \
  "$E2E_TMP/reference.raw" "$E2E_TMP/notes.txt" "$E2E_TMP/heard.raw")
echo "$row"
case "$row" in
  *"whole questions 2 of 2 "*) ;;
  *) e2e_fail "not every question was heard whole" ;;
esac
