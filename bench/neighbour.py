#!/usr/bin/python3
"""A question played while another PipeWire client holds the graph at a
64-frame quantum (pw-cat --latency=64): its sixteen notes and their pitches,
and the runs of digital silence between its first and last onsets, beside
those of a plain pacat tone with a 100 ms buffer under the same neighbour,
recorded the same way. Prints one markdown table row.

usage: neighbour.py PROGRAM  (DISPLAY and a PipeWire PULSE_SERVER set, the
default sink's monitor e2e.monitor, E2E_TMP a work folder)
"""
import os
import subprocess
import sys
import wave

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import audio  # noqa: E402
import desktop  # noqa: E402
from main_window import ASK  # noqa: E402

ROUNDS = 5
TONE_SECONDS = 6.4


def write_silence(path, seconds):
    """A 48 kHz mono WAV file of silence."""
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(48000)
        out.writeframes(bytes(2 * 48000 * seconds))


def silent_runs(samples, first, last):
    # From 20 ms past the start: an onset is found to within a 5 ms hop.
    return audio.silent_gaps(samples[first + 20 * 44:last], level=1)


def question(program, work, round_):
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        _, x, y, _, _ = desktop.Screen().main_window()
        recorder = audio.Recorder(os.path.join(work, "question%d.raw" % round_), latency_ms=30)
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
    pitches = [audio.pitch(samples[onset + 40 * 44:onset + 240 * 44]) for onset in found]
    whole = len(found) == 16 and audio.identify_scale(pitches) is not None
    return whole, silent_runs(samples, found[0], found[-1]) if found else -1


def tone(work, round_):
    path = os.path.join(work, "tone.raw")
    with open(path, "wb") as out:
        n = np.arange(int(TONE_SECONDS * 44100))
        out.write((12000 * np.sin(2 * np.pi * 440 * n / 44100)).astype("<i2").tobytes())
    recorder = audio.Recorder(os.path.join(work, "tone%d.raw" % round_), latency_ms=30)
    start = recorder.frames()
    subprocess.run(["pacat", "--playback", "--raw", "--format=s16le", "--channels=1",
                    "--rate=44100", "--latency-msec=100", path], check=True)
    recorder.wait_for_silence(start)
    recorder.stop()
    samples = recorder.samples(start)
    first = audio.first_sound(samples)
    loud = (abs(samples) > audio.SOUND_LEVEL).nonzero()[0]
    return silent_runs(samples, first, int(loud[-1]))


def main():
    program = sys.argv[1]
    work = os.environ["E2E_TMP"]
    silence = os.path.join(work, "neighbour.wav")
    write_silence(silence, 120)
    neighbour = subprocess.Popen(["pw-cat", "--playback", "--latency=64", silence],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        questions = [question(program, work, r) for r in range(ROUNDS)]
        tones = [tone(work, r) for r in range(ROUNDS)]
    finally:
        neighbour.terminate()
        neighbour.wait(timeout=10)
    whole = sum(1 for ok, _ in questions if ok)
    print("| PipeWire with a 64-frame neighbour (pw-cat --latency=64), %d questions: heard whole "
          "(16 notes forming the scale) / silent runs in each; a 100 ms pacat tone's silent runs "
          "under the same neighbour | %d of %d whole / %s; tone: %s | all whole, no more silent "
          "runs than the tone |"
          % (ROUNDS, whole, ROUNDS, ", ".join(str(runs) for _, runs in questions),
             ", ".join(str(runs) for runs in tones)))


if __name__ == "__main__":
    main()
