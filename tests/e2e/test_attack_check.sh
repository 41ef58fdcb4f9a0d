#!/usr/bin/env bash
# The checks that a heard question is whole. The session's: its first note's
# attack, on two recordings of the program's first note from a null sink's
# monitor, one whole, one whose first milliseconds never reached the sink.
# The benchmark's (bench/heard_onsets.py): every note's attack against its
# clean rendering and its place on the grid, on a question rendered exactly
# by the synthesizer and on copies of it that lost what a sink loses: the
# first milliseconds of the stream, a few milliseconds of a later note, a
# dropout that moves the rest of the scale late.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
timing=$(cd "$(dirname "$1")/../bench" && pwd)/midi_timing
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$here"
/usr/bin/python3 - <<'PY'
import numpy as np

import audio

for name, whole in (("whole", True), ("cut", False)):
    samples = np.fromfile("fixtures/first_note_%s.raw" % name, dtype="<i2").astype(np.float64)
    ratio = audio.attack_ratio(samples)
    if (ratio <= audio.WHOLE_ATTACK_RATIO) != whole:
        raise SystemExit("FAIL: the %s first note's attack ratio is %.2f" % (name, ratio))
    print("%s first note: attack ratio %.2f" % (name, ratio))
PY

[ -x "$timing" ] || { echo "FAIL: $timing is missing" >&2; exit 1; }
"$timing" reference 400 >"$work/reference.raw" 2>"$work/notes.txt"
/usr/bin/python3 - "$here/../../bench" "$work" <<'PY'
import subprocess
import sys

import numpy as np

bench, work = sys.argv[1:3]
sys.path.insert(0, bench)
import heard_onsets  # noqa: E402

RATE = heard_onsets.RATE
notes = heard_onsets.read_notes(work + "/reference.raw", work + "/notes.txt")
end = max(note.start + len(note.samples) for note in notes)
clean = np.zeros(end + RATE)
for note in notes:
    note.add_into(clean, -RATE // 2, 0)


def place(k):
    """Where note k starts in the clean recording."""
    return notes[k].onset + RATE // 2


def dropped(signal, at, ms):
    """The signal without `ms` milliseconds from frame `at`: what a sink
    skips when it reads past what was written."""
    return np.concatenate([signal[:at], signal[at + int(ms * RATE / 1000):]])


def dropout(signal, at, ms):
    """The signal with `ms` milliseconds of silence at frame `at`, the rest
    coming that much later."""
    return np.concatenate([signal[:at], np.zeros(int(ms * RATE / 1000)), signal[at:]])


cases = (
    ("heard as rendered", clean, True),
    ("the stream's first 3 ms lost", dropped(clean, place(0), 3), False),
    ("1.5 ms of the eighth note's start lost", dropped(clean, place(7), 1.5), False),
    ("a 12 ms dropout before the ninth note", dropout(clean, place(8) - 2000, 12), False),
)
for name, heard, whole in cases:
    path = work + "/heard.raw"
    np.repeat(heard.astype(np.float32), 2).tofile(path)
    row = subprocess.run(["/usr/bin/python3", bench + "/heard_onsets.py", name,
                          work + "/reference.raw", work + "/notes.txt", path],
                         check=True, capture_output=True, text=True).stdout
    judged = "whole questions 1 of 1" in row
    if judged != whole:
        raise SystemExit("FAIL: %s, judged %s: %s" % (name, "whole" if judged else "not whole", row))
    print("%s: %s" % (name, "whole" if judged else "not whole"))
PY
