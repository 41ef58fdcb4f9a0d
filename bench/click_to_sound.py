#!/usr/bin/python3
"""Click to first sound: the time from a click on the question button to the
first audible sample of the scale in a recording of the sound server, the
click sent through XTEST from this process (a spawned xdotool can take 100 ms
under load). Beside it, the same measure for a newly opened stream: a spawned
pacat writing loud samples at once. Prints two markdown table rows.

usage: click_to_sound.py PROGRAM SOURCE  (DISPLAY and PULSE_SERVER set; SOURCE
is the monitor of the server's default sink)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X
from Xlib import display as xdisplay
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import audio  # noqa: E402
from desktop import Screen  # noqa: E402
from session import ASK, GIVE_UP  # noqa: E402

RATE = audio.RATE
QUESTIONS = 3
# A sample louder than this (16-bit, about -50 dBFS) is audible.
AUDIBLE = 100


def first_audible(recorder, start, timeout=10):
    """Frame of the first audible sample after frame start."""
    block = recorder.wait_for_sound(start, timeout)
    samples = recorder.samples(max(start, block - RATE // 100))
    loud = (abs(samples) > AUDIBLE).nonzero()[0]
    return max(start, block - RATE // 100) + int(loud[0])


def point(connection, x, y):
    """Moves the pointer to a point and lets the window see it there."""
    xtest.fake_input(connection, X.MotionNotify, x=x, y=y)
    connection.sync()
    time.sleep(0.1)


def press(connection):
    xtest.fake_input(connection, X.ButtonPress, 1)
    xtest.fake_input(connection, X.ButtonRelease, 1)
    connection.sync()


def click_delays(program, recorder):
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        _, x, y, _, _ = Screen().main_window()
        connection = xdisplay.Display()
        # Past the soundfont's load, which the first question would wait for.
        time.sleep(2)
        delays = []
        for _ in range(QUESTIONS):
            recorder.wait_for_silence(recorder.frames())
            point(connection, x + ASK[0], y + ASK[1])
            start = recorder.frames()
            press(connection)
            delays.append((first_audible(recorder, start) - start) * 1000.0 / RATE)
            recorder.wait_for_silence(recorder.frames(), timeout=20)
            point(connection, x + GIVE_UP[0], y + GIVE_UP[1])
            press(connection)
        recorder.wait_for_silence(recorder.frames())
        return delays
    finally:
        process.terminate()
        process.wait(timeout=10)


def stream_delays(recorder, work):
    loud = os.path.join(work, "loud.raw")
    with open(loud, "wb") as out:
        out.write(b"\xff\x3f" * (RATE // 5))
    delays = []
    for _ in range(QUESTIONS):
        recorder.wait_for_silence(recorder.frames(), quiet_seconds=0.3)
        start = recorder.frames()
        subprocess.run(["pacat", "--playback", "--raw", "--format=s16le", "--channels=1",
                        "--rate=%d" % RATE, loud], check=True)
        delays.append((first_audible(recorder, start) - start) * 1000.0 / RATE)
    return delays


def main():
    program, source = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as work:
        recorder = audio.Recorder(os.path.join(work, "heard.raw"), source)
        try:
            stream = stream_delays(recorder, work)
            clicks = click_delays(program, recorder)
        finally:
            recorder.stop()
    print("| click to first sound, question button, XTEST click (median of %d) | %.0f ms "
          "(max %.0f ms) | at most 150 ms |" % (len(clicks), statistics.median(clicks), max(clicks)))
    print("| first sound of a newly opened stream, spawned pacat (median of %d) | %.0f ms "
          "(max %.0f ms) | reference |" % (len(stream), statistics.median(stream), max(stream)))


if __name__ == "__main__":
    main()
