#!/usr/bin/env bash
# Whole first notes on a sink clocked like a sound card: questions (the major
# scale at 400 ms, each a new stream after the output's idle close) played
# through a null sink of PulseAudio or PipeWire, recorded from its monitor,
# with PULSE_LATENCY_MSEC unset, 20, 50, 200 and 500, quiet and beside
# stress-ng --cpu 2; heard_onsets.py judges every first note against its
# clean rendering. Prints markdown table rows. On PipeWire each row also
# gives the graph's wakeups that its processes missed during the cell: a
# cycle missed by the process serving the PulseAudio protocol is one in
# which the streams it serves (the recorder's and the player's alike) are
# late at the null sink, whatever each has written.
# usage: bench/whole_notes.sh BUILD_DIR pulseaudio|pipewire [QUESTIONS (30)]
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
server=$2
questions=${3:-30}
. "$here/../tests/e2e/lib.sh"
export LC_ALL=C
program=$build/bench/midi_timing
if [ "$server" = pipewire ]; then
  # At the info level each PipeWire process logs the wakeups it missed.
  PIPEWIRE_DEBUG=3 e2e_start_pipewire
  name=PipeWire
  # A recorder below 30 ms runs PipeWire's whole graph at a quantum at which
  # the null sink itself drops out.
  recorder_latency=30
else
  e2e_start_pulseaudio_null_sink
  name=PulseAudio
  recorder_latency=20
fi

# Wakeups PipeWire's processes have missed so far; nothing on PulseAudio.
missed_wakeups() {
  if [ "$server" = pipewire ]; then
    awk 'match($0, /client missed [0-9]+ wakeups/) { split(substr($0, RSTART, RLENGTH), w, " "); n += w[3] }
         END { print n + 0 }' "$E2E_TMP"/pipewire*.log
  fi
}

mapfile -t lengths < <(yes 400 | head -"$questions")
"$program" reference "${lengths[@]}" >"$E2E_TMP/reference.raw" 2>"$E2E_TMP/notes.txt"

# Plays the questions with the environment given ($@) while recording.
record_play() {
  parec -d e2e.monitor --format=float32le --channels=2 --rate=44100 \
    --latency-msec=$recorder_latency >"$E2E_TMP/heard.raw" &
  local recorder=$!
  sleep 0.5
  env "$@" "$program" play "${lengths[@]}" 2>/dev/null
  sleep 0.5
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
}

for load in quiet loaded; do
  stress=""
  if [ "$load" = loaded ]; then
    stress-ng --cpu 2 --timeout 3600s >/dev/null 2>&1 &
    stress=$!
    E2E_PIDS+=("$stress")
    sleep 1
  fi
  for latency in unset 20 50 200 500; do
    missed_before=$(missed_wakeups)
    if [ "$latency" = unset ]; then
      record_play -u PULSE_LATENCY_MSEC
    else
      record_play PULSE_LATENCY_MSEC="$latency"
    fi
    what=$([ "$load" = loaded ] && echo "stress-ng --cpu 2" || echo quiet)
    missed=""
    if [ -n "$missed_before" ]; then
      missed=" (the graph missed $(($(missed_wakeups) - missed_before)) client wakeups)"
    fi
    /usr/bin/python3 "$here/heard_onsets.py" \
      "$name null sink, PULSE_LATENCY_MSEC $latency, $what, $questions questions at 400 ms$missed" \
      "$E2E_TMP/reference.raw" "$E2E_TMP/notes.txt" "$E2E_TMP/heard.raw"
  done
  if [ -n "$stress" ]; then
    kill "$stress"
    wait "$stress" 2>/dev/null || true
  fi
done
