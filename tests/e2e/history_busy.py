# The answer history while another program holds its write lock (a separate
# process, as the sqlite3 shell after BEGIN EXCLUSIVE): a lock taken before a
# run's first answer and let go seconds later leaves every answer of the run
# stored; a lock still held when the program ends loses only the answers
# waiting then, and stderr says how many.
# usage: history_busy.py PROGRAM (display, sound, session bus and HOME set up
# by test_history_busy.sh)
import os
import sqlite3
import subprocess
import sys
import time

import desktop
from desktop import click, showing, text, wait_until
from main_window import ASK, EXIT, GIVE_UP, check

STORE = os.path.join(os.environ["HOME"], ".local/share/fr.varendal.gammes/historique.sqlite")
HOLDER = """
import sqlite3, sys
store = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=5)
store.execute("BEGIN EXCLUSIVE")
print("tenu", flush=True)
sys.stdin.readline()
store.execute("COMMIT")
"""


class Lock:
    """Another program holding the store's write lock until release()."""

    def __init__(self):
        self.holder = subprocess.Popen([sys.executable, "-c", HOLDER, STORE],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        check(self.holder.stdout.readline().strip() == "tenu", "the lock was not taken")

    def release(self):
        self.holder.stdin.write("\n")
        self.holder.stdin.flush()
        check(self.holder.wait(timeout=20) == 0, "the lock holder failed")


class Run:
    """One run of the program, driven by its buttons."""

    def __init__(self):
        self.process = subprocess.Popen([PROGRAM], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        _, self.x, self.y, _, _ = desktop.Screen().main_window()
        self.tree = desktop.Accessibility(self.process.pid)
        self.give_up_button = self.tree.control("push button", "Abandonner")
        self.given_up = 0

    def press(self, place):
        click(self.x + place[0], self.y + place[1])

    def ask_and_give_up(self):
        self.press(ASK)
        wait_until(lambda: showing(self.give_up_button), 30, "the question to open")
        self.press(GIVE_UP)
        self.given_up += 1
        expected = "Abandons : %d" % self.given_up
        wait_until(lambda: text(self.tree.label_starting("Abandons : ")) == expected, 10,
                   "the give-up")

    def exit(self):
        """Ends the run; returns the history's lines on its stderr."""
        self.press(EXIT)
        _, errors = self.process.communicate(timeout=60)
        check(self.process.returncode == 0, "the program ended with %d" % self.process.returncode)
        return [line for line in errors.decode().splitlines() if "historique" in line]


def stored():
    with sqlite3.connect("file:%s?mode=ro" % STORE, uri=True) as store:
        return store.execute("SELECT COUNT(*) FROM answer").fetchone()[0]


def main():
    # A store from an earlier run.
    run = Run()
    run.ask_and_give_up()
    check(run.exit() == [], "the first run reported on the history")
    check(stored() == 1, "the first run stored %d answers" % stored())

    # Held across the run's first two answers, let go three seconds later.
    run = Run()
    lock = Lock()
    run.ask_and_give_up()
    run.ask_and_give_up()
    time.sleep(3)
    check(stored() == 1, "answers were stored while the lock was held")
    lock.release()
    run.ask_and_give_up()
    check(run.exit() == [], "a lock let go was reported")
    check(stored() == 4, "after a lock let go, %d answers of 4 are stored" % stored())
    print("a lock across the first answers: every answer stored")

    # Held from the run's second answer past the program's end.
    run = Run()
    run.ask_and_give_up()
    lock = Lock()
    run.ask_and_give_up()
    lines = run.exit()
    lock.release()
    check(lines == ["gammes : l'historique des réponses %s ne peut être écrit : un autre "
                    "programme le tient encore occupé à la fin du programme ; 1 réponse "
                    "n'est pas enregistrée." % STORE], "stderr: %r" % lines)
    check(stored() == 5, "after a lock past the end, %d answers of 5 are stored" % stored())
    print("a lock past the end: the answer waiting is counted on stderr")
    print("history busy test passed")


PROGRAM = sys.argv[1]
main()
