#!/usr/bin/python3
"""Click to sound, in wall time: from an XTEST click (sent from this process:
a spawned xdotool can take 100 ms under load) to the arrival, at a recorder of
the sink's monitor, of the first audible sample the click caused: the
recorder's chunks are stamped with the clock as they arrive. Beside it, the
floor measured the same way: a newly spawned pacat writing loud samples at
once. Counting recorder frames from the click instead would hide an offset:
the recorder starts each chunk before the click is even sent.

The program is started a few seconds before, and each click comes after 3 s
of silence: the output is in whatever state an idle program leaves it.

usage: click_to_sound.py [--loaded] LABEL PROGRAM SOURCE [RECORDER_LATENCY_MS]
(DISPLAY and PULSE_SERVER set; SOURCE is the monitor of the default sink)
Prints markdown table rows: question, replay and give-up signal clicks, and
the floor. With --loaded, stress-ng --cpu 2 runs throughout, floor included.
"""
import os
import statistics
import subprocess
import sys
import threading
import time

import numpy as np
from Xlib import X
from Xlib import display as xdisplay
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop import Screen  # noqa: E402
from main_window import ASK, GIVE_UP, REPLAY  # noqa: E402

RATE = 44100
ROUNDS = 5
# A sample louder than this (16-bit, about -50 dBFS) is audible.
AUDIBLE = 100
# Silence before each click, and what counts as silence: the tails of the
# notes fade below this long before.
QUIET_SECONDS = 3.0
QUIET_LEVEL = 30


class TimedRecorder:
    """Records the monitor with parec into memory, stamping each chunk with
    the monotonic clock when it arrives."""

    def __init__(self, source, latency_ms):
        self.process = subprocess.Popen(
            ["parec", "-d", source, "--format=s16le", "--rate=%d" % RATE, "--channels=1",
             "--raw", "--latency-msec=%d" % latency_ms],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.lock = threading.Lock()
        self.chunks = []  # (arrival, first frame, samples)
        self.total = 0
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        deadline = time.monotonic() + 5
        while self.frames() == 0:
            if time.monotonic() > deadline:
                raise AssertionError("parec recorded nothing within 5 s")
            time.sleep(0.01)

    def _read(self):
        pending = b""
        while True:
            data = self.process.stdout.read(65536)
            arrival = time.monotonic()
            if not data:
                return
            pending += data
            usable = len(pending) // 2 * 2
            samples = np.frombuffer(pending[:usable], dtype="<i2")
            pending = pending[usable:]
            with self.lock:
                self.chunks.append((arrival, self.total, samples))
                self.total += len(samples)

    def frames(self):
        with self.lock:
            return self.total

    def first_audible_after(self, moment, timeout=10):
        """Wall time of the first audible sample that arrived after `moment`."""
        deadline = time.monotonic() + timeout
        seen = 0
        while time.monotonic() < deadline:
            with self.lock:
                chunks = self.chunks[seen:]
            for arrival, first, samples in chunks:
                seen += 1
                if arrival <= moment:
                    continue
                if np.max(np.abs(samples.astype(np.int32)), initial=0) > AUDIBLE:
                    return arrival
            time.sleep(0.002)
        raise AssertionError("no sound within %.0f s" % timeout)

    def wait_for_quiet(self, seconds=QUIET_SECONDS, timeout=30):
        """Waits until the last `seconds` recorded are silent."""
        needed = int(seconds * RATE)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                tail, count = [], 0
                for _, _, samples in reversed(self.chunks):
                    tail.append(samples)
                    count += len(samples)
                    if count >= needed:
                        break
            if count >= needed and max(int(np.max(np.abs(s.astype(np.int32)), initial=0))
                                        for s in tail) <= QUIET_LEVEL:
                return
            time.sleep(0.05)
        raise AssertionError("no %.0f s of silence within %.0f s" % (seconds, timeout))

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=5)


def point(connection, x, y):
    """Moves the pointer to a point and lets the window see it there."""
    xtest.fake_input(connection, X.MotionNotify, x=x, y=y)
    connection.sync()
    time.sleep(0.1)


def press(connection):
    xtest.fake_input(connection, X.ButtonPress, 1)
    xtest.fake_input(connection, X.ButtonRelease, 1)
    connection.sync()


def click_delay(connection, recorder, x, y):
    recorder.wait_for_quiet()
    point(connection, x, y)
    clicked = time.monotonic()
    press(connection)
    return (recorder.first_audible_after(clicked) - clicked) * 1000


def click_delays(program, recorder):
    """Question, replay and give-up signal delays, ROUNDS of each."""
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        _, x, y, _, _ = Screen().main_window()
        connection = xdisplay.Display()
        delays = {"question": [], "replay": [], "give-up signal": []}
        for _ in range(ROUNDS):
            delays["question"].append(click_delay(connection, recorder, x + ASK[0], y + ASK[1]))
            delays["replay"].append(click_delay(connection, recorder,
                                                x + REPLAY[0], y + REPLAY[1]))
            delays["give-up signal"].append(click_delay(connection, recorder,
                                                        x + GIVE_UP[0], y + GIVE_UP[1]))
        return delays
    finally:
        process.terminate()
        process.wait(timeout=10)


def floor_delays(recorder, player):
    """A spawned player writing loud samples at once."""
    loud = b"\xff\x3f" * (RATE // 5)
    delays = []
    for _ in range(ROUNDS):
        recorder.wait_for_quiet(seconds=1.0)
        started = time.monotonic()
        subprocess.run(player, input=loud, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        delays.append((recorder.first_audible_after(started) - started) * 1000)
    return delays


PACAT = ["pacat", "--playback", "--raw", "--format=s16le", "--channels=1", "--rate=%d" % RATE]


def print_rows(label, clicks, floor, player, goal_ms):
    """The rows of each button's delays, against the floor's median."""
    reference = statistics.median(floor)
    for what, delays in clicks.items():
        median = statistics.median(delays)
        print("| %s: click to first sound, %s button (median of %d, wall time) | %.0f ms "
              "(max %.0f ms), %+.0f ms from the floor | within %d ms of the floor |"
              % (label, what, len(delays), median, max(delays), median - reference, goal_ms))
    print("| %s: the floor, a spawned %s's first sound (median of %d, wall time) | %.0f ms "
          "(max %.0f ms) | reference |" % (label, player, len(floor), reference, max(floor)))


def main():
    arguments = sys.argv[1:]
    loaded = arguments[:1] == ["--loaded"]
    if loaded:
        arguments = arguments[1:]
        label = arguments[0] + ", stress-ng --cpu 2"
    else:
        label = arguments[0]
    program, source = arguments[1:3]
    latency = int(arguments[3]) if len(arguments) > 3 else 10
    recorder = TimedRecorder(source, latency)
    stress = subprocess.Popen(["stress-ng", "--cpu", "2", "--timeout", "600s"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) if loaded else None
    try:
        if stress:
            time.sleep(1)
        floor = floor_delays(recorder, PACAT)
        clicks = click_delays(program, recorder)
    finally:
        if stress:
            stress.terminate()
            stress.wait(timeout=10)
        recorder.stop()
    print_rows(label, clicks, floor, "pacat", 60 if loaded else 30)

if __name__ == "__main__":
    main()
