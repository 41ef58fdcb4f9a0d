#!/usr/bin/python3
"""Questions played while another PipeWire client holds the graph at a
64-frame quantum (pw-cat --latency=64), each beside a plain pacat tone with a
100 ms buffer under the same neighbour, recorded the same way: whether each
question was heard whole (its sixteen notes on their 400 ms grid, at the
pitches of a scale), and the dropouts of both. Prints one markdown table row.

Both are recorded at the graph's own rate, 48 kHz, so that a quantum the sink
played without a stream's sound is a run of exact silence of 64 frames (a
recorder at another rate smears its edges into a shorter, uneven run). Such
a dropout also makes a spectral-flux onset of its own: an onset off the
notes' grid counts against the question only where no dropout explains it,
since the dropout is already counted.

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

RATE = 48000
ROUNDS = 10
# A question's notes, from the first onset to its release's end: the tone
# lasts as long, so that both have as many quanta in which to drop out.
NOTE_MS = 400
SOUNDING_SECONDS = 7.0
# An onset further than this from its note's place on the grid is not that
# note (the onset detector's 5 ms hops and a loaded machine's jitter).
GRID_TOLERANCE_MS = 25
# How far from a dropout its own onset is found (a 1024-frame window).
DROPOUT_ONSET_MS = 25
# Sound from the first to the last sample above about -50 dBFS.
AUDIBLE = 100


def write_silence(path, seconds):
    """A 48 kHz mono WAV file of silence."""
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(2 * RATE * seconds))


def dropouts(samples):
    """Runs of at least 32 frames of exact silence between the first and the
    last audible sample, as (first frame, end frame)."""
    loud = np.flatnonzero(np.abs(samples) > AUDIBLE)
    if len(loud) == 0:
        return []
    return [(loud[0] + first, loud[0] + end)
            for first, end in audio.silent_runs(samples[loud[0]:loud[-1]])]


def heard_whole(samples, drops):
    """Whether, on the 400 ms grid from the first onset, the sixteen notes
    sound at the pitches of a scale, and every onset off the grid is a
    dropout's. (A note's own onset is not required: one that a dropout
    follows closely is merged into the dropout's.)"""
    found = np.array(audio.onsets(samples, rate=RATE))
    if len(found) == 0:
        return False
    places = found[0] + np.arange(16) * NOTE_MS * RATE // 1000
    tolerance = GRID_TOLERANCE_MS * RATE // 1000
    reach = DROPOUT_ONSET_MS * RATE // 1000
    for onset in found:
        on_grid = np.min(np.abs(places - onset)) <= tolerance
        if not on_grid and not any(first - reach <= onset <= end + reach for first, end in drops):
            return False
    window = slice(40 * RATE // 1000, 240 * RATE // 1000)
    pitches = [audio.pitch(samples[place:][window], rate=RATE) for place in places]
    return audio.identify_scale(pitches) is not None


def recorder(work, name):
    return audio.Recorder(os.path.join(work, name), latency_ms=30, rate=RATE)


def question(program, work):
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        _, x, y, _, _ = desktop.Screen().main_window()
        heard = recorder(work, "question.raw")
        start = heard.frames()
        desktop.click(x + ASK[0], y + ASK[1])
        heard.wait_for_sound(start, timeout=20)
        end = heard.wait_for_silence(start)
        heard.stop()
        samples = heard.samples(start, end)
    finally:
        process.terminate()
        process.wait(timeout=10)
    drops = dropouts(samples)
    return heard_whole(samples, drops), len(drops)


def write_tone(path):
    """A 44.1 kHz mono raw file of a 440 Hz tone, as long as a question sounds."""
    with open(path, "wb") as out:
        n = np.arange(int(SOUNDING_SECONDS * 44100))
        out.write((12000 * np.sin(2 * np.pi * 440 * n / 44100)).astype("<i2").tobytes())


def tone(path, work):
    heard = recorder(work, "tone-heard.raw")
    start = heard.frames()
    subprocess.run(["pacat", "--playback", "--raw", "--format=s16le", "--channels=1",
                    "--rate=44100", "--latency-msec=100", path], check=True)
    heard.wait_for_silence(start)
    heard.stop()
    return len(dropouts(heard.samples(start)))


def main():
    program = sys.argv[1]
    work = os.environ["E2E_TMP"]
    silence = os.path.join(work, "neighbour.wav")
    write_silence(silence, 20 * ROUNDS)
    sine = os.path.join(work, "tone.raw")
    write_tone(sine)
    neighbour = subprocess.Popen(["pw-cat", "--playback", "--latency=64", silence],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    questions, tones = [], []
    try:
        # Taken in turns, so that both meet the same moments of the machine.
        for _ in range(ROUNDS):
            questions.append(question(program, work))
            tones.append(tone(sine, work))
    finally:
        neighbour.terminate()
        neighbour.wait(timeout=10)
    whole = sum(1 for ok, _ in questions if ok)
    question_drops = [drops for _, drops in questions]
    print("| PipeWire with a 64-frame neighbour (pw-cat --latency=64), %d questions, each beside "
          "a %.0f s pacat tone (100 ms buffer): heard whole (16 notes on their grid forming the "
          "scale); dropouts (runs of exact silence, recorded at 48 kHz) in each | %d of %d whole; "
          "question dropouts %s (%d in all); tone %s (%d in all) | all whole, no more dropouts "
          "than the tone |"
          % (ROUNDS, SOUNDING_SECONDS, whole, ROUNDS, ", ".join(map(str, question_drops)),
             sum(question_drops), ", ".join(map(str, tones)), sum(tones)))


if __name__ == "__main__":
    main()
