#!/usr/bin/env bash
# The check that a heard question's first note is whole, on two recordings of
# the program's first note from a null sink's monitor: one whole, one whose
# first milliseconds never reached the sink.
set -euo pipefail
cd "$(dirname "$0")"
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
