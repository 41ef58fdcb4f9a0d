#!/usr/bin/env bash
# The sound benchmark: call timing, start-up cost, idle CPU, and the timing of
# the notes as heard through a private PulseAudio null sink recorded with parec.
# Prints markdown table rows. usage: bench/sound.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
program=$build/bench/midi_timing
work=$(mktemp -d)
pulse=""
recorder=""
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Without a sound server first: what creating Midi costs with no audio output.
PULSE_SERVER=unix:$work/none "$program" startup | sed 's/^| /| no sound server: /'

pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=no --disallow-exit=yes \
  --disable-shm=yes --use-pid-file=no \
  -L "module-null-sink sink_name=bench rate=44100" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/native" \
  >"$work/pulse.log" 2>&1 &
pulse=$!
export PULSE_SERVER=unix:$work/native
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done

"$program" calls
"$program" startup
"$program" idle

parec -d bench.monitor --format=float32le --channels=2 --rate=44100 --latency-msec=20 \
  >"$work/heard.raw" &
recorder=$!
sleep 0.5
"$program" play 2>/dev/null
sleep 0.5
kill "$recorder"
wait "$recorder" 2>/dev/null || true
recorder=""
"$program" reference >"$work/reference.raw" 2>"$work/schedule.txt"
/usr/bin/python3 "$here/heard_onsets.py" "$work/reference.raw" "$work/schedule.txt" "$work/heard.raw"
