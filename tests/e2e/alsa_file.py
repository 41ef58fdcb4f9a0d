# The real program playing through ALSA's default device with no sound server:
# the file that device writes holds the sixteen notes of a question, 400 ms
# apart, at the pitches of a level-one scale, and no more sound than the
# time that passed (the null device would take frames as fast as they come).
# usage: alsa_file.py PROGRAM (display, HOME with its .asoundrc and E2E_HEARD
# set up by test_alsa_file.sh)
import os
import subprocess
import sys
import time

import numpy as np

import audio
import desktop
from desktop import click

ASK = (324, 336)
BYTES_PER_FRAME = 4  # 16-bit stereo


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def written_frames(path):
    try:
        return os.path.getsize(path) // BYTES_PER_FRAME
    except FileNotFoundError:
        return 0


def wait_until_still(path, timeout, still_seconds=1.0):
    """Waits until the file has stopped growing; returns its frames."""
    deadline = time.monotonic() + timeout
    size, since = written_frames(path), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.05)
        now = written_frames(path)
        if now != size:
            size, since = now, time.monotonic()
        elif size > 0 and time.monotonic() - since >= still_seconds:
            return size
    raise AssertionError("the sound file did not stop growing within %.0f s" % timeout)


def main():
    heard = os.environ["E2E_HEARD"]
    started = time.monotonic()
    process = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    try:
        screen = desktop.Screen()
        window, x, y, _, _ = screen.main_window()
        # The channels silenced at start open no output: nothing is written
        # before the question, past the synthesizer's load.
        time.sleep(2)
        check(written_frames(heard) == 0,
              "%d frames written before any question" % written_frames(heard))
        click(x + ASK[0], y + ASK[1])
        frames = wait_until_still(heard, 30)
        elapsed = time.monotonic() - started
        # The playing opens the device, which starts the file: it holds the
        # question alone.
        samples = np.fromfile(heard, dtype="<i2")[0::2].astype(np.float64)
        # The file begins a few milliseconds before the first note: silence
        # before it lets the onset finder see that note's attack as a change.
        samples = np.concatenate([np.zeros(audio.RATE // 10), samples])
        check(frames <= (elapsed + 1.0) * audio.RATE,
              "%.1f s of sound written in %.1f s" % (frames / audio.RATE, elapsed))
        scale, gaps = audio.heard_question(samples, 10)
        print("heard scale %d from note %d, onsets %.1f..%.1f ms apart, %.1f s written in %.1f s"
              % (scale[0], scale[1], min(gaps), max(gaps), frames / audio.RATE, elapsed))
    finally:
        process.terminate()
        _, errors = process.communicate(timeout=10)
    check("aucune sortie audio" not in errors, "the program found no output: %s" % errors)


if __name__ == "__main__":
    main()
