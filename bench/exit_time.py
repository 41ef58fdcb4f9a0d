#!/usr/bin/python3
"""Exit click to window gone and to process end: one question asked and given
up (so that the exit saves a series), then 3 s of silence, then an XTEST click
on the exit button sent from this process; the window is watched on the X
server and the process waited for. Prints one markdown table row.

A recorder reads the sink's monitor meanwhile: a null sink that no client
records from takes a new stream only at its next wake-up, up to 2 s later (a
spawned pacat of 200 ms takes 2 s there), which would play the question that
late and leave it sounding at the exit; a sound card's sink takes it at once.

usage: exit_time.py PROGRAM SOURCE  (DISPLAY, PULSE_SERVER and HOME set;
SOURCE is the monitor of the default sink)
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from click_to_sound import point, press  # noqa: E402
from desktop import TITLE, Screen, wait_until  # noqa: E402
from main_window import ASK, EXIT, GIVE_UP  # noqa: E402
import Xlib.error  # noqa: E402
from Xlib import display as xdisplay  # noqa: E402

ROUNDS = 5


def window_shown(screen):
    for window, *_ in screen.viewable_windows():
        try:
            if window.get_wm_name() == TITLE:
                return True
        except Xlib.error.BadWindow:  # gone meanwhile
            continue
    return False


def one_exit(program):
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        screen = Screen()
        _, x, y, _, _ = screen.main_window()
        connection = xdisplay.Display()
        time.sleep(2)  # past the soundfont's load
        point(connection, x + ASK[0], y + ASK[1])
        press(connection)
        time.sleep(7)  # the whole scale at the start speed
        point(connection, x + GIVE_UP[0], y + GIVE_UP[1])
        press(connection)
        time.sleep(3)  # the signal, then silence
        point(connection, x + EXIT[0], y + EXIT[1])
        clicked = time.monotonic()
        press(connection)
        wait_until(lambda: not window_shown(screen), 10, "the window to go", interval=0.001)
        gone = time.monotonic()
        process.wait(timeout=10)
        ended = time.monotonic()
        return (gone - clicked) * 1000, (ended - clicked) * 1000
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    program, source = sys.argv[1:3]
    recorder = subprocess.Popen(["parec", "-d", source, "--latency-msec=10"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        times = [one_exit(program) for _ in range(ROUNDS)]
    finally:
        recorder.terminate()
        recorder.wait(timeout=5)
    gone = [t[0] for t in times]
    ended = [t[1] for t in times]
    print("| exit click to window gone / to process end, after a question and 3 s of silence, "
          "the save included (median of %d) | %.0f ms (max %.0f ms) / %.0f ms (max %.0f ms) "
          "| at most 100 ms / 200 ms |"
          % (ROUNDS, statistics.median(gone), max(gone), statistics.median(ended), max(ended)))


if __name__ == "__main__":
    main()
