# The answer history as a learner makes it in the real window: wrong answers,
# a right one and a give-up; then the records in the history file, the CSV
# export and the per-scale image made from them.
# usage: history.py PROGRAM (display, session bus and HOME set up by
# test_history.sh)
import csv
import os
import sqlite3
import subprocess
import sys

import desktop
from desktop import click, showing, text, wait_until
from main_window import ANSWER, ASK, EXIT, GIVE_UP, SCALE_NAMES, check

STORE = os.path.join(os.environ["HOME"], ".local/share/fr.varendal.gammes/historique.sqlite")


def main(program):
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    screen = desktop.Screen()
    _, x, y, _, _ = screen.main_window()
    tree = desktop.Accessibility(process.pid)
    give_up_button = tree.control("push button", "Abandonner")

    def label(prefix):
        return text(tree.label_starting(prefix))

    def press(place):
        click(x + place[0], y + place[1])

    def ask():
        press(ASK)
        wait_until(lambda: showing(give_up_button), 30, "the question to open")

    def maps_history():
        with open("/proc/%d/maps" % process.pid) as maps:
            return any("libsqlite3" in line or "gammes_history" in line for line in maps)

    # Nothing of SQLite is loaded before the first answer; the store's module
    # is loaded once an answer is to be recorded.
    ask()
    check(not maps_history(), "SQLite is loaded before any answer")
    first_question = True

    # Answers 1, 2, 3, 4 in turn until the right one; again with a new
    # question until at least one answer was wrong.
    expected = []  # (asked, answered, first) of each record; answered None: a give-up
    wrong = right = 0
    while wrong == 0:
        if not first_question:
            ask()
        first_question = False
        answered = []
        for scale in SCALE_NAMES:
            press(ANSWER[scale])
            wait_until(lambda: label("Fausses : ") == "Fausses : %d" % (wrong + 1)
                       or label("Justes : ") == "Justes : %d" % (right + 1),
                       10, "the answer to be judged")
            answered.append(scale)
            if label("Justes : ") == "Justes : %d" % (right + 1):
                right += 1
                break
            wrong += 1
        wait_until(maps_history, 10, "the history's module to be loaded")
        # Every answer of the question carries the scale asked: the right one.
        expected += [(answered[-1], scale, i == 0) for i, scale in enumerate(answered)]
    ask()
    press(GIVE_UP)
    wait_until(lambda: label("Abandons : ") == "Abandons : 1", 10, "the give-up")
    given_up = next(t for t, name in SCALE_NAMES.items()
                    if text(tree.label_at(116, 288)) == name)
    expected.append((given_up, None, True))
    press(EXIT)
    _, errors = process.communicate(timeout=30)
    check(process.returncode == 0, "the program ended with %d" % process.returncode)
    check(b"historique" not in errors, "stderr: %r" % errors)

    # The records, in order: every answer of each question, the right one
    # last, then the give-up; one series, ended and logged.
    with sqlite3.connect("file:%s?mode=ro" % STORE, uri=True) as store:
        rows = store.execute("SELECT asked, answered, first_answer, level, replays "
                             "FROM answer ORDER BY id").fetchall()
        series = store.execute("SELECT COUNT(*), MIN(ended_utc_ms IS NOT NULL), MIN(logged) "
                               "FROM series").fetchone()
    check([(r[0], r[1], bool(r[2])) for r in rows] == expected,
          "records %s, expected %s" % (rows, expected))
    check(all(r[3] == 5 and r[4] == 0 for r in rows), "level or replays: %s" % rows)
    check(series == (1, 1, 1), "series rows: %s" % (series,))
    print("recorded %d answers: %s" % (len(rows), rows))

    # The export: the same answers by the buttons' names, in CSV.
    exported = os.path.join(os.environ["E2E_TMP"], "réponses.csv")
    subprocess.run([program, "--export", exported], check=True)
    with open(exported, newline="", encoding="utf-8") as file:
        table = list(csv.reader(file))
    check(table[0][5:8] == ["gamme demandée", "tonique", "réponse"], "header %s" % table[0])
    check([(r[5], r[7]) for r in table[1:]]
          == [(SCALE_NAMES[a], SCALE_NAMES[b] if b else "") for a, b, *_ in rows],
          "CSV rows %s" % table[1:])
    to_stdout = subprocess.run([program, "--export", "-"], check=True, capture_output=True)
    check(to_stdout.stdout == open(exported, "rb").read(), "--export - differs from the file")

    # The per-scale view as an image, offscreen.
    image = os.path.join(os.environ["E2E_TMP"], "par-gamme.png")
    subprocess.run([program, "--bilan", "--par-gamme", "--png", image], check=True)
    size = subprocess.run(["identify", "-format", "%w %h %k", image], check=True,
                          capture_output=True, text=True).stdout.split()
    check(size[:2] == ["1200", "600"], "image size %s" % size[:2])
    check(int(size[2]) > 16, "the image has only %s colours" % size[2])
    print("history test passed")


main(sys.argv[1])
