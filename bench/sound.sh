#!/usr/bin/env bash
# The sound benchmark: call timing, start-up cost, idle CPU, the level of each
# sound (and of the questions on each instrument a learner may choose), the
# timing of the notes as heard through a private PulseAudio pipe
# sink recorded with parec (whatever buffer PULSE_LATENCY_MSEC makes the
# server give), dropouts with two CPU-bound processes running, and click to
# first sound (quiet and beside stress-ng --cpu 2), and from an answer
# signal's end to the scale asked for during it (needs DISPLAY: an X server for the program's window). Prints
# markdown table rows. usage: bench/sound.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
program=$build/bench/midi_timing
work=$(mktemp -d)
pulse=""
recorder=""
stress=""
cleanup() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null || true
  [ -n "$stress" ] && kill "$stress" 2>/dev/null || true
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Without a sound server first: what creating Midi costs with no audio output.
PULSE_SERVER=unix:$work/none "$program" startup | sed 's/^| /| no sound server: /'

# A sink that plays in real time, recorded from its monitor.
"$here/../tests/e2e/pipe_sink_pulseaudio.sh" bench "$work" >"$work/pulse.log" 2>&1 &
pulse=$!
export PULSE_SERVER=unix:$work/native
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done

"$program" calls
"$program" startup
"$program" idle

"$build/bench/sound_level"

# Heard timing: the phrases at the question's two speeds and the signals' pace.
phrases=(400 180 50)
"$program" reference "${phrases[@]}" >"$work/reference.raw" 2>"$work/notes.txt"
/usr/bin/python3 "$here/heard_onsets.py" "offline render (the method's and 64-frame blocks' floor)" \
  "$work/reference.raw" "$work/notes.txt"

# Records what the driver plays (its arguments) into $work/heard.raw.
record_play() {
  parec -d bench.monitor --format=float32le --channels=2 --rate=44100 --latency-msec=20 \
    >"$work/heard.raw" &
  recorder=$!
  sleep 0.5
  "$program" play "$@" 2>/dev/null
  sleep 0.5
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
  recorder=""
}

for latency in unset 20 50 200 500; do
  if [ "$latency" = unset ]; then
    record_play "${phrases[@]}"
  else
    PULSE_LATENCY_MSEC=$latency record_play "${phrases[@]}"
  fi
  /usr/bin/python3 "$here/heard_onsets.py" "PULSE_LATENCY_MSEC $latency, 16 notes at 400, 180, 50 ms" \
    "$work/reference.raw" "$work/notes.txt" "$work/heard.raw"
done

# Each instrument a learner may choose, at the question's two speeds, as
# heard without PULSE_LATENCY_MSEC: where its notes land against the grid.
# The method takes away the earlier notes' tails rendered alone; FluidSynth's
# reverb changes with time, so those tails are not exactly the heard ones,
# and where a slow attack leaves a note's first 40 ms below them (flute,
# clarinet) it loses the notes: it finds the same errors in an offline
# rendering whose notes are exactly on the 64-frame blocks.
while read -r instrument name <&3; do
  "$program" reference --instrument "$instrument" 400 180 >"$work/instrument.raw" 2>"$work/instrument.txt"
  record_play --instrument "$instrument" 400 180
  /usr/bin/python3 "$here/heard_onsets.py" "instrument: $name (program $instrument), 16 notes at 400 and 180 ms" \
    "$work/instrument.raw" "$work/instrument.txt" "$work/heard.raw"
done 3< <("$program" instruments)

# Timing and dropouts under load: thirty questions while two CPU-bound
# processes run (a step off the grid is rare enough to need as many).
mapfile -t questions < <(yes 400 | head -30)
"$program" reference "${questions[@]}" >"$work/questions.raw" 2>"$work/questions.txt"
stress-ng --cpu 2 --timeout 600s >/dev/null 2>&1 &
stress=$!
sleep 1
record_play "${questions[@]}"
kill "$stress"
wait "$stress" 2>/dev/null || true
stress=""
/usr/bin/python3 "$here/heard_onsets.py" "under load (stress-ng --cpu 2), 30 questions at 400 ms" \
  "$work/questions.raw" "$work/questions.txt" "$work/heard.raw"

# Click to first sound, with the server's default sink.
pactl set-default-sink bench
/usr/bin/python3 "$here/click_to_sound.py" PulseAudio "$build/src/gammes" bench.monitor
/usr/bin/python3 "$here/click_to_sound.py" --loaded PulseAudio "$build/src/gammes" bench.monitor
E2E_TMP=$work /usr/bin/python3 "$here/../tests/e2e/input_during_signal.py" "$build/src/gammes" \
  "PulseAudio pipe sink"
/usr/bin/python3 "$here/exit_time.py" "$build/src/gammes" bench.monitor
