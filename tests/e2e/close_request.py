# A desktop close request (WM_DELETE_WINDOW, sent twice) while a question's
# scale plays: the scale plays to its end, the program then saves the series
# and ends without a crash.
# usage: close_request.py PROGRAM (display, sound server and HOME set up by
# test_close_request.sh)
import os
import subprocess
import sys
import time

import audio
import desktop
from desktop import click


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main():
    recorder = audio.Recorder(os.path.join(os.environ["E2E_TMP"], "heard.raw"))
    process = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL)
    try:
        screen = desktop.Screen()
        window, x, y, _, _ = screen.main_window()
        start = recorder.frames()
        click(x + 324, y + 336)
        recorder.wait_for_sound(start, 20)
        time.sleep(1)  # well inside the 6.4 s scale
        screen.request_close(window)
        screen.request_close(window)
        time.sleep(0.5)
        check(process.poll() is None, "the program ended in the middle of the scale")
        code = desktop.exit_status(process, 15)
        check(code == 0, "the program ended with status %d" % code)
        end = recorder.wait_for_silence(start)
        # The exit cuts the last note short, which can read as one more onset.
        heard = audio.onsets(recorder.samples(start, end))
        gaps = [(b - a) * 1000 / audio.RATE for a, b in zip(heard, heard[1:16])]
        check(len(heard) >= 16 and all(abs(gap - 400) <= 20 for gap in gaps),
              "the scale was not heard whole: onsets %s" % heard)
    finally:
        recorder.stop()
        if process.poll() is None:
            process.kill()
            process.wait()
    path = os.path.join(os.environ["HOME"], "Varendal", "Résultats.txt")
    check(os.path.exists(path), "the series was not saved")
    lines = open(path, "rb").read().split(b"\r\n")
    check(len(lines) == 3 and lines[1].endswith(b", Questions: 1, Justes: 0, Fausses: 0,"
                                                b" Abandons: 0, Rapidit\xe9: 0 sec., Pas de notation"),
          "results file %r" % lines)
    print("close request test passed")


if __name__ == "__main__":
    main()
