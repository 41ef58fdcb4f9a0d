# Two copies of the real program under one home, each on a display of its own,
# their first answers clicked at the same moment (XTEST on both displays, sent
# back to back), on a damaged history and on none, several times: every
# answer of both is stored, and the damaged bytes are kept under a name of
# their own by exactly one of them.
# usage: history_two_copies.py PROGRAM DISPLAY DISPLAY (sound, session bus and
# HOME set up by test_history_two_copies.sh)
import glob
import os
import shutil
import sqlite3
import subprocess
import sys

from Xlib import X
from Xlib.ext import xtest

import desktop
from desktop import showing, text, wait_until
from main_window import ASK, EXIT, GIVE_UP, check

FOLDER = os.path.join(os.environ["HOME"], ".local/share/fr.varendal.gammes")
STORE = os.path.join(FOLDER, "historique.sqlite")
DAMAGED = b"pas une base de donn\xc3\xa9es\n" * 200
ROUNDS = 4


class Copy:
    """One copy of the program on its own display."""

    def __init__(self, display_name):
        self.display_name = display_name
        self.process = subprocess.Popen([PROGRAM], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE,
                                        env=dict(os.environ, DISPLAY=display_name))
        self.screen = desktop.Screen(display_name)
        _, self.x, self.y, _, _ = self.screen.main_window()
        self.tree = desktop.Accessibility(self.process.pid)
        self.give_up_button = self.tree.control("push button", "Abandonner")
        self.given_up = 0

    def click(self, place):
        subprocess.run(["xdotool", "mousemove", str(self.x + place[0]), str(self.y + place[1]),
                        "click", "--delay", "0", "1"],
                       check=True, env=dict(os.environ, DISPLAY=self.display_name))

    def wait_question(self):
        wait_until(lambda: showing(self.give_up_button), 30, "the question to open")

    def queue_give_up(self):
        """Queues a click on the give-up button; flush() sends it."""
        display = self.screen.display
        xtest.fake_input(display, X.MotionNotify, x=self.x + GIVE_UP[0], y=self.y + GIVE_UP[1])
        xtest.fake_input(display, X.ButtonPress, 1)
        xtest.fake_input(display, X.ButtonRelease, 1)
        self.given_up += 1

    def flush(self):
        self.screen.display.flush()

    def wait_given_up(self):
        expected = "Abandons : %d" % self.given_up
        wait_until(lambda: text(self.tree.label_starting("Abandons : ")) == expected, 10,
                   "the give-up")

    def exit(self):
        """Ends the copy; returns the history's lines on its stderr."""
        self.click(EXIT)
        _, errors = self.process.communicate(timeout=60)
        check(self.process.returncode == 0, "the program ended with %d" % self.process.returncode)
        return [line for line in errors.decode().splitlines() if "historique" in line]


def round_of(damaged):
    shutil.rmtree(FOLDER, ignore_errors=True)
    if damaged:
        os.makedirs(FOLDER)
        with open(STORE, "wb") as file:
            file.write(DAMAGED)
    copies = [Copy(name) for name in DISPLAYS]
    for answer in range(2):
        for copy in copies:
            copy.click(ASK)
        for copy in copies:
            copy.wait_question()
        # The first answers of both at the same moment; the second ones too.
        for copy in copies:
            copy.queue_give_up()
        for copy in copies:
            copy.flush()
        for copy in copies:
            copy.wait_given_up()
    lines = [line for copy in copies for line in copy.exit()]

    with sqlite3.connect("file:%s?mode=ro" % STORE, uri=True) as store:
        per_series = store.execute(
            "SELECT COUNT(*) FROM answer GROUP BY series_id ORDER BY series_id").fetchall()
    check(per_series == [(2,), (2,)], "answers per copy: %s; stderr: %r" % (per_series, lines))
    aside = sorted(glob.glob(STORE + ".endommagé-*"))
    if damaged:
        check(len(aside) == 1, "set aside: %s" % aside)
        with open(aside[0], "rb") as file:
            check(file.read() == DAMAGED, "the bytes set aside differ")
        check(len(lines) == 1 and "est endommagé ; il est mis de côté sous %s " % aside[0]
              in lines[0], "stderr: %r" % lines)
    else:
        check(aside == [] and lines == [], "set aside: %s; stderr: %r" % (aside, lines))


def main():
    for damaged in (True, False):
        for number in range(ROUNDS):
            round_of(damaged)
        print("%s: %d rounds, every answer of both copies stored"
              % ("a damaged store" if damaged else "no store", ROUNDS))
    print("history two copies test passed")


PROGRAM = sys.argv[1]
DISPLAYS = sys.argv[2:4]
main()
