#!/usr/bin/python3
"""Click to sound through plain ALSA with no sound server: the default device
is a file PCM over the null device, which takes frames as fast as they come.
A sound card that started playing when the device was opened would reach the
first audible sample its frames later: the figure is the wall time from an
XTEST click to the file's start (each opening writes it afresh), plus the
audible sample's place in the file. Beside it, the floor measured the same
way: a spawned aplay writing loud samples to the same device. Prints
markdown table rows.

usage: alsa_click.py PROGRAM FILE  (DISPLAY set, HOME with an .asoundrc whose
default device writes FILE, and no sound server)
"""
import os
import subprocess
import sys
import threading
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from click_to_sound import AUDIBLE, QUIET_SECONDS, RATE, ROUNDS, click_delays, print_rows  # noqa: E402

BYTES_PER_FRAME = 4  # 16-bit stereo


class FileWatcher:
    """Follows the file the device writes (each opening of the device starts
    it afresh): when a card playing it from its start would reach the
    audible samples in it, by the clock."""

    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        # (first, last) audible sample of each read, as a card playing from
        # the file's start would reach them, by the clock
        self.audible = []
        self.offset = 0  # bytes of the file read so far
        self.file_start = 0.0  # when the file was first seen with frames in it
        self.running = True
        self.thread = threading.Thread(target=self._follow, daemon=True)
        self.thread.start()

    def _follow(self):
        while self.running:
            with self.lock:
                offset = self.offset
                try:
                    with open(self.path, "rb") as file:
                        size = os.fstat(file.fileno()).st_size
                        if size < offset:
                            offset = 0
                        file.seek(offset)
                        data = file.read(size - offset)
                except FileNotFoundError:
                    data = b""
                seen = time.monotonic()
                usable = len(data) // BYTES_PER_FRAME * BYTES_PER_FRAME
                if offset == 0 and usable:
                    self.file_start = seen
                self.offset = offset + usable
                if usable:
                    samples = np.frombuffer(data[:usable], dtype="<i2")
                    loud = np.flatnonzero(np.abs(samples.astype(np.int32)) > AUDIBLE)
                    if len(loud):
                        first, last = ((offset + index * 2) // BYTES_PER_FRAME
                                       for index in (loud[0], loud[-1]))
                        self.audible.append((self.file_start + first / RATE,
                                             self.file_start + last / RATE))
            time.sleep(0.001)

    def forget_file(self):
        """Removes the file, so that one written afresh at its old size is
        read from its start."""
        with self.lock:
            if os.path.exists(self.path):
                os.remove(self.path)
            self.offset = 0

    def first_audible_after(self, moment, timeout=10):
        """When a card playing from the file's start reaches its first
        audible sample written after `moment`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                later = [first for first, _ in self.audible if first > moment]
            if later:
                return later[0]
            time.sleep(0.002)
        raise AssertionError("no sound written within %.0f s" % timeout)

    def wait_for_quiet(self, seconds=QUIET_SECONDS, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                last = self.audible[-1][1] if self.audible else 0
            if time.monotonic() - last >= seconds:
                return
            time.sleep(0.05)
        raise AssertionError("no %.0f s of silence within %.0f s" % (seconds, timeout))

    def stop(self):
        self.running = False
        self.thread.join()


def floor_delays(watcher):
    loud = b"\xff\x3f" * (2 * RATE // 5)
    delays = []
    for _ in range(ROUNDS):
        watcher.wait_for_quiet(seconds=1.0)
        # Each run writes a file of the same size afresh.
        watcher.forget_file()
        started = time.monotonic()
        subprocess.run(["aplay", "-q", "-t", "raw", "-f", "S16_LE", "-c", "2", "-r", str(RATE)],
                       input=loud, check=True)
        delays.append((watcher.first_audible_after(started) - started) * 1000)
    return delays


def main():
    program, path = sys.argv[1:3]
    watcher = FileWatcher(path)
    try:
        floor = floor_delays(watcher)
        clicks = click_delays(program, watcher)
    finally:
        watcher.stop()
    print_rows("ALSA file device", clicks, floor, "aplay")

if __name__ == "__main__":
    main()
