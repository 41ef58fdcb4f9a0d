# One question heard through PipeWire: sixteen notes on a 400 ms grid, at the
# pitches of a level-one scale. Tolerances are those of a correct program on a
# loaded machine: this checks that the sound arrives right, not how precisely.
# usage: pipewire.py PROGRAM (display, PipeWire and HOME set up by test_pipewire.sh)
import os
import subprocess
import sys

import numpy as np

import audio
import desktop
from main_window import ASK
NOTE_MS = 400
# Largest distance of an onset from the best-fit grid: the onset detector's
# own error (5 ms hops) plus a loaded machine's jitter.
GRID_TOLERANCE_MS = 20


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main():
    process = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        _, x, y, _, _ = desktop.Screen().main_window()
        # A 10 ms recorder would run PipeWire's whole graph at a 10 ms quantum,
        # at which the sink's output itself drops out (a spawned pacat at 30 ms
        # too); 30 ms keeps the graph near a desktop's own quantum.
        recorder = audio.Recorder(os.path.join(os.environ["E2E_TMP"], "heard.raw"),
                                  latency_ms=30)
        start = recorder.frames()
        desktop.click(x + ASK[0], y + ASK[1])
        recorder.wait_for_sound(start, timeout=20)
        end = recorder.wait_for_silence(start)
        recorder.stop()
        samples = recorder.samples(start, end)
    finally:
        process.terminate()
        process.wait(timeout=10)

    found = audio.onsets(samples)
    if found:
        # From 20 ms into the first note (an onset is found to within a 5 ms
        # hop), at a tiny level, not zero: PipeWire's resampling leaves a
        # trace in silence.
        gaps = audio.silent_gaps(samples[found[0] + 20 * 44:found[-1]], level=1)
        check(gaps == 0, "the sound dropped out %d times during the notes" % gaps)
    check(len(found) == 16, "heard %d note onsets, not 16" % len(found))
    heard_ms = np.array(found) * 1000.0 / audio.RATE
    k = np.arange(16)
    period, offset = np.polyfit(k, heard_ms, 1)
    errors = heard_ms - (offset + period * k)
    check(abs(period - NOTE_MS) <= 2, "notes %.1f ms apart, not %d" % (period, NOTE_MS))
    check(np.max(np.abs(errors)) <= GRID_TOLERANCE_MS,
          "onsets off their grid by %s ms" % ", ".join("%.0f" % e for e in errors))
    pitches = [audio.pitch(samples[onset + 40 * 44:onset + 240 * 44]) for onset in found]
    scale = audio.identify_scale(pitches)
    check(scale is not None, "the notes %s form no level-one scale" % pitches)
    print("PipeWire: heard scale type %d from note %d, onsets within %.1f ms of a %.1f ms grid"
          % (scale[0], scale[1], np.max(np.abs(errors)), period))


if __name__ == "__main__":
    main()
